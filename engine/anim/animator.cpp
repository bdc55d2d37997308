/*
 * Plays the states of an animator controller and writes their clips' curves onto the objects below
 * the animator. AnimatorSystem calls Advance in the phase that suits the update mode; Advance
 * takes ready transitions, moves state time from exit point to exit point, sends clip events and
 * finally applies the pose. EnsureBound loads the controller on first use, and EnterState resolves
 * the curves into slots that the outgoing and incoming states share, so ApplyPose can blend them.
 * Events and activation run other components' code, which may re-enter or destroy the animator, so
 * such loops check a handle and stateSerial_ after each call.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Animator);

const EnumTable& EnumNames<AnimatorUpdateMode>::Get() {
    static const EnumTable t{{{"Normal", 0}, {"AnimatePhysics", 1}, {"UnscaledTime", 2}}};
    return t;
}

namespace {
using PT = AnimatorControllerParameterType;
using CM = AnimatorConditionMode;

// A chain of exit-time transitions that never lets time pass would spin forever.
constexpr int kMaxTransitionsPerStep = 64;

const char* ParamTypeName(PT t) {
    switch (t) {
    case PT::Float: return "Float";
    case PT::Int: return "Int";
    case PT::Bool: return "Bool";
    case PT::Trigger: return "Trigger";
    }
    // Covers a value outside the four cases, so the type warning still has something to print.
    return "?";
}
}  // namespace

int Animator::StringToHash(std::string_view name) {
    // FNV-1a: stable across runs and platforms, so hashes can be kept in statics.
    uint32_t h = 2166136261u;
    // Read as unsigned char: a signed byte above 127 would be sign-extended and change the upper
    // bits of the hash.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// Accepts the short name or the full path, the same two forms that GetCurrentAnimatorStateInfo
// hashes.
bool AnimatorStateInfo::IsName(std::string_view n) const {
    return n == name || n == "Base Layer." + name;
}

Animator::Animator() = default;
Animator::~Animator() = default;

// --- controller binding -------------------------------------------------------------------

void Animator::EnsureBound() const {
    // A failed attempt counts as well: without bindTried_ a bad path would be loaded, and its
    // problems logged, on each getter call. Reflect clears the flag when it reads new data.
    if (controller_ || bindTried_) return;
    auto* self = const_cast<Animator*>(this);
    self->bindTried_ = true;
    std::shared_ptr<const RuntimeAnimatorController> base;
    if (!controllerPath_.empty()) {
        // The path wins over the inline controller, which is looked at only when the path is
        // empty.
        base = AnimatorController::Load(controllerPath_);
    } else if (!inlineController_.states.empty()) {
        auto problems = inlineController_.Validate();
        for (auto& p : problems) Log::Error("Animator '{}': {}", gameObject() ? name() : "", p);
        // One problem is enough to leave the animator without a controller; a partly valid one is
        // not played.
        if (problems.empty()) base = std::make_shared<AnimatorController>(inlineController_);
    }
    // Overrides are applied here only. A controller given to set_runtimeAnimatorController is
    // bound as it is.
    if (base && !overrides_.empty()) {
        auto over = std::make_shared<AnimatorOverrideController>(base);
        for (auto& o : overrides_) over->SetOverride(o.original, o.clip);
        base = over;
    }
    if (base) self->Bind(base, false);
}

// Replaces the controller and rebuilds the parameters from its defaults. With keepValues, an old
// value survives where both name hash and type match. The pointer comes by value, so Rebind can
// pass controller_ itself.
void Animator::Bind(std::shared_ptr<const RuntimeAnimatorController> c, bool keepValues) {
    std::vector<Param> old;
    old.swap(params_);
    controller_ = std::move(c);
    // Set for a null controller too, so that clearing the controller sticks and EnsureBound
    // doesn't load the configured one again.
    bindTried_ = true;
    // Must precede EnterState: the old index belongs to the previous controller's state list, and
    // with -1 EnterState neither poses nor fades from it.
    state_ = -1;
    time_ = 0;
    ClearCurves();
    if (!controller_) return;
    for (auto& def : controller_->parameterList()) {
        Param p;
        p.def = def;
        p.hash = StringToHash(def.name);
        p.f = def.defaultFloat;
        p.i = def.defaultInt;
        p.b = def.defaultBool;
        if (keepValues)
            for (auto& o : old)
                if (o.hash == p.hash && o.def.type == def.type) {
                    p.f = o.f;
                    p.i = o.i;
                    p.b = o.b;
                }
        params_.push_back(p);
    }
    // An inactive animator enters no state here; OnEnable does it later. An unknown default name
    // gives index -1, and Advance then does nothing.
    if (gameObject() && isActiveAndEnabled()) EnterState(StateIndex(controller_->defaultStateName()), 0);
}

std::shared_ptr<const RuntimeAnimatorController> Animator::runtimeAnimatorController() const {
    EnsureBound();
    return controller_;
}

void Animator::set_runtimeAnimatorController(std::shared_ptr<const RuntimeAnimatorController> c) {
    Bind(std::move(c), false);
}

// Puts parameters back to their defaults and, if the animator is active, restarts the default
// state.
void Animator::Rebind() {
    EnsureBound();
    Bind(controller_, false);
}

// --- parameters ---------------------------------------------------------------------------

Animator::Param* Animator::FindParam(int hash) {
    // Compares hashes only, so two names with the same hash would count as one parameter. The
    // pointer goes into params_ and is stale once ParamForSet adds an entry or Bind rebuilds the
    // list.
    for (auto& p : params_)
        if (p.hash == hash) return &p;
    return nullptr;
}
const Animator::Param* Animator::FindParam(int hash) const {
    for (auto& p : params_)
        if (p.hash == hash) return &p;
    return nullptr;
}

std::string Animator::NameOfHash(int hash) const {
    if (const Param* p = FindParam(hash)) return p->def.name;
    return "#" + std::to_string(hash);
}

// The common front of the setters: finds the parameter, checks its type and reports the call. A
// null result means the value must not be stored.
Animator::Param* Animator::ParamForSet(int hash, const std::string& pname, PT type,
                                       AnimatorCall::Kind kind, float value) {
    EnsureBound();
    Param* p = FindParam(hash);
    std::string shown = pname.empty() ? NameOfHash(hash) : pname;
    // A parameter made up here takes the type of the first setter used on it. After SetBool("x"),
    // SetFloat("x") finds a Bool and is refused.
    if (!p && AcceptsUnknownParameters()) {
        Param np;
        np.def.name = shown;
        np.def.type = type;
        np.hash = hash;
        params_.push_back(np);
        p = &params_.back();
    }
    bool ok = p && p->def.type == type;
    // Raised for refused calls too, with ok false, and before the caller stores the value, so a
    // listener that reads the parameter still sees the old one.
    callMade.Raise(AnimatorCall{kind, shown, value, ok});
    if (!p) {
        Log::Warning("Animator '{}': parameter '{}' does not exist", name(), shown);
        return nullptr;
    }
    if (!ok) {
        Log::Warning("Animator '{}': parameter '{}' is a {}, not a {}", name(), shown,
                     ParamTypeName(p->def.type), ParamTypeName(type));
        return nullptr;
    }
    return p;
}

// A trigger shares the bool storage. It stays set until a transition that names it is taken or
// ResetTrigger clears it.
void Animator::SetTrigger(const std::string& n) {
    if (Param* p = ParamForSet(StringToHash(n), n, PT::Trigger, AnimatorCall::Kind::SetTrigger, 1)) p->b = true;
}
void Animator::SetTrigger(int id) {
    if (Param* p = ParamForSet(id, "", PT::Trigger, AnimatorCall::Kind::SetTrigger, 1)) p->b = true;
}
void Animator::ResetTrigger(const std::string& n) {
    if (Param* p = ParamForSet(StringToHash(n), n, PT::Trigger, AnimatorCall::Kind::ResetTrigger, 0)) p->b = false;
}
void Animator::ResetTrigger(int id) {
    if (Param* p = ParamForSet(id, "", PT::Trigger, AnimatorCall::Kind::ResetTrigger, 0)) p->b = false;
}
void Animator::SetBool(const std::string& n, bool v) {
    if (Param* p = ParamForSet(StringToHash(n), n, PT::Bool, AnimatorCall::Kind::SetBool, v)) p->b = v;
}
void Animator::SetBool(int id, bool v) {
    if (Param* p = ParamForSet(id, "", PT::Bool, AnimatorCall::Kind::SetBool, v)) p->b = v;
}
void Animator::SetFloat(const std::string& n, float v) {
    if (Param* p = ParamForSet(StringToHash(n), n, PT::Float, AnimatorCall::Kind::SetFloat, v)) p->f = v;
}
void Animator::SetFloat(int id, float v) {
    if (Param* p = ParamForSet(id, "", PT::Float, AnimatorCall::Kind::SetFloat, v)) p->f = v;
}
// The parameter keeps the exact int, while the reported call carries a float: 16777217 is stored
// as such but reported as 16777216.
void Animator::SetInteger(const std::string& n, int v) {
    if (Param* p = ParamForSet(StringToHash(n), n, PT::Int, AnimatorCall::Kind::SetInteger, float(v))) p->i = v;
}
void Animator::SetInteger(int id, int v) {
    if (Param* p = ParamForSet(id, "", PT::Int, AnimatorCall::Kind::SetInteger, float(v))) p->i = v;
}

bool Animator::GetBool(const std::string& n) const { return GetBool(StringToHash(n)); }
// Reads triggers as well as bools. An unknown name or another type gives false without a warning,
// unlike the setters.
bool Animator::GetBool(int id) const {
    EnsureBound();
    const Param* p = FindParam(id);
    return p && (p->def.type == PT::Bool || p->def.type == PT::Trigger) && p->b;
}
float Animator::GetFloat(const std::string& n) const { return GetFloat(StringToHash(n)); }
// No conversion between number types: asking for an Int parameter as float gives 0, not its value.
float Animator::GetFloat(int id) const {
    EnsureBound();
    const Param* p = FindParam(id);
    return p && p->def.type == PT::Float ? p->f : 0.f;
}
int Animator::GetInteger(const std::string& n) const { return GetInteger(StringToHash(n)); }
int Animator::GetInteger(int id) const {
    EnsureBound();
    const Param* p = FindParam(id);
    return p && p->def.type == PT::Int ? p->i : 0;
}
bool Animator::HasParameter(const std::string& n) const { return HasParameter(StringToHash(n)); }
bool Animator::HasParameter(int id) const {
    EnsureBound();
    return FindParam(id) != nullptr;
}
// Includes parameters that ParamForSet added on the fly.
int Animator::parameterCount() const {
    EnsureBound();
    return static_cast<int>(params_.size());
}
// Returns copies of the definitions; their defaults are not the current values.
std::vector<AnimatorControllerParameter> Animator::parameters() const {
    EnsureBound();
    std::vector<AnimatorControllerParameter> out;
    for (auto& p : params_) out.push_back(p.def);
    return out;
}

// --- states -------------------------------------------------------------------------------

int Animator::StateIndex(const std::string& n) const {
    // Gives -1 without a controller or for an unknown name, which callers must test before
    // indexing the state list. With duplicate names the first state wins.
    if (!controller_) return -1;
    auto& states = controller_->stateList();
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

// Matches the hash of the short name or of the "Base Layer." path, so either hash from
// AnimatorStateInfo finds its state.
int Animator::StateIndexByHash(int hash) const {
    if (!controller_) return -1;
    auto& states = controller_->stateList();
    for (size_t i = 0; i < states.size(); ++i)
        if (StringToHash(states[i].name) == hash || StringToHash("Base Layer." + states[i].name) == hash)
            return static_cast<int>(i);
    return -1;
}

// Null when the state has no clip. The name is resolved by the controller, which may be the
// override wrapper built in EnsureBound.
const AnimationClip* Animator::ClipOf(int i) const {
    if (!controller_ || i < 0) return nullptr;
    const auto& s = controller_->stateList()[static_cast<size_t>(i)];
    return s.clip.empty() ? nullptr : controller_->ResolveClip(s.clip);
}

// Length in seconds. A clip name that can't be resolved also counts as one second, but a clip of
// length 0 stays 0, so callers must guard their divisions.
float Animator::StateLength(int i) const {
    if (!controller_ || i < 0) return 0.f;
    const auto& s = controller_->stateList()[static_cast<size_t>(i)];
    // A state without a clip lasts a second, as an empty state does.
    if (s.clip.empty()) return 1.f;
    const AnimationClip* c = ClipOf(i);
    return c ? std::max(0.f, c->length) : 1.f;
}

// The state's speed times its speed parameter: speed 2 with the parameter at 0.5 gives 1. A
// missing or non-Float parameter counts as 1, and a negative result makes Advance play backwards.
float Animator::StateSpeed(int i) const {
    if (!controller_ || i < 0) return 0.f;
    const auto& s = controller_->stateList()[static_cast<size_t>(i)];
    float m = 1.f;
    if (!s.speedParameter.empty())
        if (const Param* p = FindParam(StringToHash(s.speedParameter)); p && p->def.type == PT::Float) m = p->f;
    return s.speed * m;
}

// Switches to a state, as a cut or as a fade from the current one. The closing pose of a cut
// leaves out active flags, so no callbacks run halfway through the switch.
void Animator::EnterState(int index, float normalizedTime, float fadeSeconds) {
    // A cut leaves what the old state animates at its value at the cut, not at the last frame
    // drawn before it (an exit at the clip's end lands on its last keys).
    if (!(fadeSeconds > 0) && state_ >= 0 && !slots_.empty()) ApplyPose(false);
    // Only one outgoing state is kept, so a fade started during another goes on from the newer
    // state alone. Its curves are moved rather than resolved again.
    if (fadeSeconds > 0 && state_ >= 0 && index >= 0) {
        prev_ = state_;
        prevTime_ = time_;
        fromCurves_ = std::move(curves_);
        fadeDuration_ = fadeSeconds;
        fadeElapsed_ = 0;
    } else {
        prev_ = -1;
        fromCurves_.clear();
    }
    curves_.clear();
    state_ = index;
    float len = StateLength(index);
    // Normalized time becomes seconds: 0.5 in a 2 s state starts at 1 s. NaN or infinity, meaning
    // no time was given, starts at 0.
    time_ = std::isfinite(normalizedTime) ? normalizedTime * len : 0.f;
    // Makes the next event window include its start, so an event exactly at the entry time is sent
    // once.
    freshEntry_ = true;
    // Counts entries, not states: entering the same state again leaves the index alone but must
    // still stop loops working on the old entry.
    ++stateSerial_;
    // Has to come after the curves were moved and state_ was set, since it binds the new state's
    // clip and gives slots to both lists.
    BindCurves();
}

// --- curves -------------------------------------------------------------------------------

void Animator::ClearCurves() {
    // The Euler tracks stay, since they remember which angles a rotation was last written from.
    curves_.clear();
    fromCurves_.clear();
    slots_.clear();
    prev_ = -1;
}

// Resolves the current state's curves and rebuilds the slots for both sides of a fade. A curve
// that can't be resolved is reported and left out while the rest still play.
void Animator::BindCurves() {
    GameObject* go = gameObject();
    const AnimationClip* clip = ClipOf(state_);
    if (go && clip) {
        for (auto& c : clip->curves) {
            BoundCurve b;
            std::string why;
            if (AnimatedProperty::Resolve(go, c, &b.property, &why)) {
                b.curve = c.curve();
                curves_.push_back(std::move(b));
                continue;
            }
            // Once per animator: a state entered again and again must not flood the log.
            std::string key = clip->name + "\n" + why;
            if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) continue;
            reported_.push_back(key);
            Log::Warning("Animator '{}': clip '{}' can't animate \"{}\" \"{}\": {}", go->name(), clip->name,
                         c.path, c.property, why);
        }
    }
    // Both lists get new slot numbers below, so no index from before this line may be kept.
    slots_.clear();
    // Dead tracks go before any slot is made, because slots store positions in eulers_ and a later
    // erase would shift them.
    eulers_.erase(std::remove_if(eulers_.begin(), eulers_.end(),
                                 [](const EulerTrack& e) { return !e.object; }),
                  eulers_.end());
    for (auto* list : {&fromCurves_, &curves_})
        for (auto& b : *list) b.slot = SlotFor(b.property);
    // The angles a clip leaves alone come from the rotation as it is now, unless it is still
    // the one we wrote: then the angles we wrote it from.
    for (auto& e : eulers_) {
        GameObject* o = e.object.get();
        if (!o) continue;
        Quaternion q = o->transform()->localRotation();
        // A rotation can't tell 370 degrees from 10, so converting it back could replace the
        // angles a clip had written with others. Comparing with the rotation we wrote avoids that.
        if (!(e.wrote && q == e.written)) e.value = Quat::EulerAngles(q);
        // ApplyPose starts from base each time, so channels without a curve keep this angle.
        e.base = e.value;
    }
    // The value at entry stands in for whichever side of a fade has no curve for the property.
    // Angles come from the track, to agree with the ones kept above.
    for (auto& slot : slots_) {
        if (slot.euler >= 0) {
            const Vector3& b = eulers_[static_cast<size_t>(slot.euler)].base;
            int ch = slot.property.channel();
            slot.snapshot = ch == 0 ? b.x : ch == 1 ? b.y : b.z;
        } else {
            slot.snapshot = slot.property.Get();
        }
    }
}

// Curves that drive the same value share a slot, which is how the outgoing and incoming sides
// meet. An index is returned because slots_ may move as it grows.
int Animator::SlotFor(const AnimatedProperty& p) {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].property.SameTarget(p)) return static_cast<int>(i);
    Slot s;
    s.property = p;
    if (p.kind() == AnimatedPropertyKind::LocalEulerAngles) s.euler = EulerTrackFor(p.object());
    slots_.push_back(s);
    return static_cast<int>(slots_.size() - 1);
}

// One track per object, since its three angles have to be written together.
int Animator::EulerTrackFor(GameObject* go) {
    for (size_t i = 0; i < eulers_.size(); ++i)
        if (eulers_[i].object.get() == go) return static_cast<int>(i);
    EulerTrack e;
    e.object = go;
    eulers_.push_back(e);
    return static_cast<int>(eulers_.size() - 1);
}

// Turns state time, which keeps running past the end, into clip time. In a 2 s loop, 5 becomes 1
// and -0.5 becomes 1.5; without looping they clamp to 2 and 0. The early return keeps a zero
// length out of fmod.
float Animator::SampleTime(int stateIndex, float time) const {
    float len = StateLength(stateIndex);
    if (len <= 0) return 0.f;
    const AnimationClip* clip = ClipOf(stateIndex);
    if (clip && clip->loop) {
        float t = std::fmod(time, len);
        return t < 0 ? t + len : t;
    }
    return Mathf::Clamp(time, 0.f, len);
}

// Takes seconds already scaled by the animator's speed. The fade runs on these directly, while the
// outgoing state also applies its own speed.
void Animator::AdvanceFade(float seconds) {
    if (prev_ < 0) return;
    fadeElapsed_ += seconds;
    prevTime_ += seconds * StateSpeed(prev_);
    // The outgoing state's slots remain until the next binding, but with no curve on either side
    // ApplyPose skips them.
    if (fadeElapsed_ >= fadeDuration_) {
        prev_ = -1;
        fromCurves_.clear();
    }
}

// Samples both sides of a fade and writes the blended values. Returns false when a callback
// disabled or destroyed the animator or made it enter a state, after which the slots must not be
// used.
bool Animator::ApplyPose(bool withActive) {
    if (slots_.empty()) return true;
    for (auto& s : slots_) s.hasFrom = s.hasTo = false;
    float t = SampleTime(state_, time_);
    for (auto& b : curves_) {
        Slot& s = slots_[static_cast<size_t>(b.slot)];
        // If two curves of one clip share a slot, the later one wins.
        s.to = b.curve.Evaluate(t);
        s.hasTo = true;
    }
    const bool fading = prev_ >= 0;
    float w = 1.f;
    if (fading) {
        float pt = SampleTime(prev_, prevTime_);
        for (auto& b : fromCurves_) {
            Slot& s = slots_[static_cast<size_t>(b.slot)];
            s.from = b.curve.Evaluate(pt);
            s.hasFrom = true;
        }
        // The divisor is above 0, because EnterState sets prev_ only for a positive fade.
        w = Mathf::Clamp01(fadeElapsed_ / fadeDuration_);
    }
    for (auto& e : eulers_) e.value = e.base;
    bool anyEuler = false, anyActive = false;
    for (auto& s : slots_) {
        if (!s.hasFrom && !s.hasTo) continue;
        // Example: only the outgoing state has a curve, reading 10, and the snapshot is 4. At
        // weight 0.25 the result is 10 + (4 - 10) * 0.25 = 8.5, on its way to 4.
        float a = s.hasFrom ? s.from : s.snapshot;
        float b = s.hasTo ? s.to : s.snapshot;
        float v = fading ? a + (b - a) * w : b;
        if (s.euler >= 0) {
            Vector3& e = eulers_[static_cast<size_t>(s.euler)].value;
            (s.property.channel() == 0 ? e.x : s.property.channel() == 1 ? e.y : e.z) = v;
            anyEuler = true;
        } else if (s.property.kind() == AnimatedPropertyKind::Active) {
            // Parked in the slot and written at the very end, once the other properties are in
            // place.
            s.to = v;
            anyActive = withActive;
        } else {
            s.property.Set(v);
        }
    }
    if (anyEuler)
        for (auto& e : eulers_) {
            GameObject* o = e.object.get();
            if (!o || o->IsBeingDestroyed()) continue;
            o->transform()->set_localEulerAngles(e.value);
            // Read back instead of computed, so the comparison in BindCurves is with exactly what
            // the transform holds.
            e.written = o->transform()->localRotation();
            e.wrote = true;
        }
    if (!anyActive) return true;
    // Last: (de)activating runs other components' callbacks, which may do anything to us.
    Ref<Animator> self(this);
    // If the serial changes, the slots this loop walks have been rebuilt.
    uint64_t serial = stateSerial_;
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (s.property.kind() != AnimatedPropertyKind::Active || (!s.hasFrom && !s.hasTo)) continue;
        s.property.Set(s.to);
        // The handle is tested first: once the animator is gone, its members can't be read for the
        // other tests.
        if (!self || IsBeingDestroyed() || !isActiveAndEnabled() || stateSerial_ != serial) return false;
    }
    return true;
}

// Without a finite time, playing the state already current lets it run on; with one it restarts
// there. The call is reported first, even if it then fails.
void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    EnsureBound();
    int idx = StateIndex(stateName);
    callMade.Raise(AnimatorCall{AnimatorCall::Kind::Play, stateName,
                                std::isfinite(normalizedTime) ? normalizedTime : 0.f, idx >= 0});
    // There is a single layer; zero and negative layer numbers both mean it.
    if (layer > 0 || idx < 0) {
        Log::Warning("Animator '{}': state '{}' could not be found", name(), stateName);
        return;
    }
    if (!std::isfinite(normalizedTime) && idx == state_) return;
    EnterState(idx, normalizedTime);
}

void Animator::Play(int hash, int layer, float normalizedTime) {
    EnsureBound();
    int idx = StateIndexByHash(hash);
    std::string shown = idx >= 0 ? controller_->stateList()[static_cast<size_t>(idx)].name
                                 : "#" + std::to_string(hash);
    // Hands over to the version by name, which raises callMade, so a known state is reported once
    // and not twice.
    if (idx >= 0) {
        Play(shown, layer, normalizedTime);
        return;
    }
    callMade.Raise(AnimatorCall{AnimatorCall::Kind::Play, shown, 0.f, false});
    Log::Warning("Animator '{}': state '{}' could not be found", name(), shown);
}

void Animator::CrossFade(const std::string& stateName, float duration, int layer, float normalizedTime) {
    EnsureBound();
    int idx = StateIndex(stateName);
    // Whatever can't or needn't fade goes to Play, which reports, warns or cuts as needed. The
    // call is therefore raised once on either path.
    if (layer > 0 || idx < 0 || duration <= 0 || (!std::isfinite(normalizedTime) && idx == state_)) {
        Play(stateName, layer, normalizedTime);
        return;
    }
    callMade.Raise(AnimatorCall{AnimatorCall::Kind::Play, stateName,
                                std::isfinite(normalizedTime) ? normalizedTime : 0.f, true});
    EnterState(idx, normalizedTime, duration);
}

// Stricter than Play: a negative layer has no states here.
bool Animator::HasState(int layer, int stateId) const {
    EnsureBound();
    return layer == 0 && StateIndexByHash(stateId) >= 0;
}
bool Animator::HasState(int layer, const std::string& stateName) const {
    EnsureBound();
    return layer == 0 && StateIndex(stateName) >= 0;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    EnsureBound();
    AnimatorStateInfo info;
    if (layer != 0 || !controller_ || state_ < 0) return info;
    const auto& s = controller_->stateList()[static_cast<size_t>(state_)];
    info.name = s.name;
    info.tag = s.tag;
    info.shortNameHash = StringToHash(s.name);
    info.fullPathHash = StringToHash("Base Layer." + s.name);
    info.length = StateLength(state_);
    // Not wrapped or clamped: 5 s into a 2 s clip reads 2.5, and for a loop the whole part counts
    // finished rounds. A zero length reads as 1, already at the end.
    info.normalizedTime = info.length > 0 ? time_ / info.length : 1.f;
    info.speed = s.speed;
    // Recovered by dividing the speed back out, so a state speed of 0 reports 1 instead of
    // dividing by zero.
    info.speedMultiplier = s.speed != 0 ? StateSpeed(state_) / s.speed : 1.f;
    const AnimationClip* c = ClipOf(state_);
    info.loop = c && c->loop && info.length > 0;
    return info;
}

// The reference points into the controller's state list, or to a static empty string, so copy it
// if the controller may change.
const std::string& Animator::currentStateName() const {
    static const std::string none;
    EnsureBound();
    if (!controller_ || state_ < 0) return none;
    return controller_->stateList()[static_cast<size_t>(state_)].name;
}
float Animator::currentNormalizedTime() const { return GetCurrentAnimatorStateInfo(0).normalizedTime; }
float Animator::currentStateLength() const { return GetCurrentAnimatorStateInfo(0).length; }

// --- transitions --------------------------------------------------------------------------

bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    // All conditions must hold, so an empty list passes. A condition on a missing parameter fails.
    for (auto& c : t.conditions) {
        const Param* p = FindParam(StringToHash(c.parameter));
        if (!p) return false;
        float v = p->def.type == PT::Float ? p->f : float(p->i);
        switch (c.mode) {
        case CM::If:
            if (!p->b) return false;
            break;
        case CM::IfNot:
            if (p->b) return false;
            break;
        case CM::Greater:
            // Written as a negated comparison so that NaN fails the condition.
            if (!(v > c.threshold)) return false;
            break;
        case CM::Less:
            if (!(v < c.threshold)) return false;
            break;
        case CM::Equals:
            // Thresholds are floats, so for an Int parameter they are rounded first: 2.7 matches
            // 3. Float parameters must match exactly.
            if (p->def.type == PT::Int ? p->i != int(std::lround(c.threshold)) : v != c.threshold) return false;
            break;
        case CM::NotEqual:
            if (p->def.type == PT::Int ? p->i == int(std::lround(c.threshold)) : v == c.threshold) return false;
            break;
        }
    }
    return true;
}

// Clears the triggers a transition names, whatever the condition's mode. It runs only when the
// transition is really taken, so a trigger set early waits for one that can use it.
void Animator::ConsumeTriggers(const AnimatorStateTransition& t) {
    for (auto& c : t.conditions)
        if (Param* p = FindParam(StringToHash(c.parameter)); p && p->def.type == PT::Trigger) p->b = false;
}

// Takes at most one transition per call, the first in list order that qualifies.
bool Animator::TryTransition() {
    // Transitions that wait for no exit time: any-state ones first, then the state's own.
    auto take = [&](const AnimatorStateTransition& t) {
        int to = StateIndex(t.to);
        // Checked before the triggers are consumed: an unknown target leaves them set and lets the
        // next transition have its turn.
        if (to < 0) return false;
        ConsumeTriggers(t);
        EnterState(to, t.offset, t.duration);
        return true;
    };
    for (auto& t : controller_->anyStateTransitionList()) {
        int to = StateIndex(t.to);
        // Otherwise an any-state transition whose condition stays true would restart its own
        // target on each step.
        if (to == state_ && !t.canTransitionToSelf) continue;
        if (ConditionsHold(t) && take(t)) return true;
    }
    for (auto& t : controller_->stateList()[static_cast<size_t>(state_)].transitions)
        if (!t.hasExitTime && ConditionsHold(t) && take(t)) return true;
    return false;
}

// --- time and events ----------------------------------------------------------------------

int Animator::FireEvent(const AnimationEvent& e) {
    // Delivers to each component on the animator's own object that has an operation of that name,
    // not to its children. Returns how many received it.
    GameObject* go = gameObject();
    if (!go) return 0;
    auto& reg = ComponentRegistry::Get();
    // By handle: a receiver may destroy components (or the object) while we deliver.
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components()) targets.emplace_back(c.get());
    int received = 0;
    for (auto& r : targets) {
        Component* c = r.get();
        if (!c || c->IsBeingDestroyed()) continue;
        const Operation* op = reg.FindOperation(c, e.functionName);
        if (!op) continue;
        OpArg arg;
        // The receiver's declared kind picks which of the event's parameters it gets; for another
        // kind the argument stays at its default.
        if (op->argKind == "string") arg = e.stringParameter;
        else if (op->argKind == "float") arg = e.floatParameter;
        else if (op->argKind == "int") arg = e.intParameter;
        else if (op->argKind == "bool") arg = e.intParameter != 0;
        op->call(c, arg);
        ++received;
    }
    if (received == 0)
        Log::Error("Animation event '{}' on '{}' has no receiver", e.functionName, go->name());
    return received;
}

// Packs a single argument into an event. A number fills both numeric fields, so 2.7 reaches a
// float receiver as 2.7 and an int receiver as 2.
int Animator::FireEvent(const std::string& functionName, const OpArg& arg) {
    AnimationEvent e;
    e.functionName = functionName;
    if (auto* s = std::get_if<std::string>(&arg)) e.stringParameter = *s;
    if (auto* f = std::get_if<float>(&arg)) e.floatParameter = *f, e.intParameter = int(*f);
    if (auto* i = std::get_if<int>(&arg)) e.intParameter = *i, e.floatParameter = float(*i);
    if (auto* b = std::get_if<bool>(&arg)) e.intParameter = *b ? 1 : 0;
    return FireEvent(e);
}

// Sends the current clip's events in (from, to], or [from, to] when inclusive. Leaving the start
// out keeps an event on the border of two steps from being sent twice. False means a receiver
// ended this state's turn.
bool Animator::FireWindow(float from, float to, bool inclusive) {
    const AnimationClip* clip = ClipOf(state_);
    if (!clip || clip->events.empty()) return true;
    float len = std::max(0.f, clip->length);
    bool loop = clip->loop && len > 0;
    struct Due {
        float at;
        int loopIndex;
        size_t index;
    };
    std::vector<Due> due;
    for (size_t i = 0; i < clip->events.size(); ++i) {
        // An event placed past the end is sent at the end rather than lost.
        float te = Mathf::Clamp(clip->events[i].time, 0.f, len);
        if (!loop) {
            if ((inclusive ? te >= from : te > from) && te <= to) due.push_back({te, 0, i});
            continue;
        }
        // Each loop k sends the event again at te + k * len.
        int k = std::max(0, int(std::floor((from - te) / len)));
        // The first k lands at or before the window: with an event at 0.5 in a 2 s loop and from =
        // 5, k starts at 2, which gives 4.5 and is left out; the next, 6.5, is tested against the
        // end.
        for (;; ++k) {
            float u = te + float(k) * len;
            if (u > to) break;
            if (inclusive ? u >= from : u > from) due.push_back({u, k, i});
        }
    }
    // In time order; at a loop's seam the end of one loop comes before the start of the next.
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        if (a.at != b.at) return a.at < b.at;
        return a.loopIndex < b.loopIndex;
    });
    Ref<Animator> self(this);
    uint64_t serial = stateSerial_;
    // Copies: a receiver may swap the controller under us.
    std::vector<AnimationEvent> events;
    for (auto& d : due) events.push_back(clip->events[d.index]);
    for (auto& e : events) {
        FireEvent(e);
        // Events left over belong to a state that is no longer playing, so they are dropped.
        if (!self || IsBeingDestroyed() || !isActiveAndEnabled() || stateSerial_ != serial) return false;
    }
    return true;
}

void Animator::Advance(float deltaTime) {
    EnsureBound();
    // A receiver that calls Advance from inside an event gets nothing: nested steps would move the
    // same state twice.
    if (!controller_ || state_ < 0 || advancing_) return;
    advancing_ = true;
    Ref<Animator> self(this);

    // Checked once, before time moves, so a parameter set since the last step takes effect without
    // waiting for an exit point.
    TryTransition();
    // Time left in seconds at the animator's speed; each state's own rate is applied on top. A
    // negative delta counts as 0.
    float remaining = std::max(0.f, deltaTime) * speed;
    // Each pass plays one state up to its exit or to the end of the step, and the time left over
    // goes to the next state.
    for (int step = 0; step < kMaxTransitionsPerStep; ++step) {
        float len = StateLength(state_);
        float rate = StateSpeed(state_);
        const AnimationClip* clip = ClipOf(state_);
        bool loop = clip && clip->loop && len > 0;
        float from = time_;

        // Backward play sends no events and takes no exit-time transitions. When looping, a time
        // of -0.5 in a 2 s clip wraps to 1.5.
        if (rate < 0) {
            // Played backwards: time runs down to the start (or wraps when looping).
            float to = from + remaining * rate;
            if (!loop) to = std::max(0.f, to);
            else if (to < 0) to = std::fmod(to, len) + len;
            time_ = to;
            freshEntry_ = false;
            AdvanceFade(remaining);
            break;
        }

        float to = from + remaining * rate;
        // The earliest exit-time transition whose conditions hold within (from, to].
        const AnimatorStateTransition* chosen = nullptr;
        float cut = to;
        for (auto& t : controller_->stateList()[static_cast<size_t>(state_)].transitions) {
            if (!t.hasExitTime || !ConditionsHold(t)) continue;
            float at;
            float exitSec = t.exitTime * len;
            if (loop && t.exitTime < 1.f) {
                // Below one the exit point comes round on every loop.
                float loopStart = std::floor(from / len) * len;
                // With an exit at 0.25 of a 2 s loop, a start at 4.2 leaves at 4.5, while a start
                // at 5 is already past this round's point and leaves at once.
                at = from - loopStart >= exitSec ? from : loopStart + exitSec;
                if (at < from) at += len;
            } else {
                // Without looping, or from 1 upwards, the exit is counted from the state's start:
                // 3 in a 2 s loop means 6 s, after three rounds.
                at = std::max(from, exitSec);
            }
            // The strict comparison gives a tie to the transition listed first.
            if (at <= to && (!chosen || at < cut)) {
                chosen = &t;
                cut = at;
            }
        }
        bool fresh = freshEntry_;
        // Cleared before the events go out, because a receiver may enter a state and set the flag
        // for that entry.
        freshEntry_ = false;
        // The time is not stored in this case: if a receiver entered a state, time_ already
        // belongs to the new one.
        if (!FireWindow(from, cut, fresh)) break;
        if (!self) return;
        time_ = cut;
        if (!chosen) {
            AdvanceFade(remaining);
            break;
        }
        // Example: with 0.5 s left at rate 2, going from 0 to an exit at 0.4 uses 0.2 s and leaves
        // 0.3 for the next state. At rate 0 nothing is left.
        float left = rate > 0 ? std::max(0.f, remaining - (cut - from) / rate) : 0.f;
        // Must come before EnterState, which replaces or ends the running fade.
        AdvanceFade(remaining - left);
        remaining = left;
        int toIndex = StateIndex(chosen->to);
        // An unknown target ends the step in the current state, with its triggers still set.
        if (toIndex < 0) break;
        ConsumeTriggers(*chosen);
        EnterState(toIndex, chosen->offset, chosen->duration);
        if (step + 1 == kMaxTransitionsPerStep)
            Log::Warning("Animator '{}': exit-time transitions loop without time passing", name());
    }
    // A destroyed animator must not be touched, not even to reset advancing_.
    if (!self) return;
    advancing_ = false;
    // Applied once, after the transitions have settled, and skipped if a receiver disabled the
    // animator.
    if (!IsBeingDestroyed() && isActiveAndEnabled()) ApplyPose(true);
}

// --- lifecycle ----------------------------------------------------------------------------

void Animator::Reflect(Fields& f) {
    f.Field("controllerPath", controllerPath_);
    f.Field("controller", inlineController_);
    f.Field("overrides", overrides_);
    f.Field("updateMode", updateMode);
    f.Field("speed", speed);
    // New data drops the bound controller, so the next use binds again from the fields just read.
    if (f.reading()) {
        controller_.reset();
        params_.clear();
        bindTried_ = false;
        state_ = -1;
        // Content checks see controller problems as errors of this field.
        std::vector<const AnimationClip*> clips;
        // Names the field that curve problems are reported against, depending on where the clips
        // come from.
        const char* field = "controller";
        if (!controllerPath_.empty()) {
            field = "controllerPath";
            std::string error;
            auto loaded = AnimatorController::Load(controllerPath_, &error);
            if (!loaded) f.Error("controllerPath \"" + controllerPath_ + "\": " + error);
            else
                for (auto& c : loaded->clips) clips.push_back(&c);
        } else {
            auto problems = inlineController_.Validate();
            for (auto& p : problems) f.Error("controller: " + p);
            if (problems.empty())
                for (auto& c : inlineController_.clips) clips.push_back(&c);
        }
        for (auto& o : overrides_) clips.push_back(&o.clip);
        ValidateCurvePaths(f, field, clips);
    }
}

// Registers a check for each distinct path that tries to resolve the curves using it.
void Animator::ValidateCurvePaths(Fields& f, const char* field,
                                  const std::vector<const AnimationClip*>& clips) {
    // One check per path, so a missing object is one problem however many curves it has.
    std::vector<std::string> paths;
    for (auto* clip : clips)
        for (auto& c : clip->curves)
            if (std::find(paths.begin(), paths.end(), c.path) == paths.end()) paths.push_back(c.path);
    for (auto& path : paths) {
        std::vector<const ClipCurve*> curves;
        std::vector<std::string> clipNames;
        for (auto* clip : clips)
            for (auto& c : clip->curves)
                if (c.path == path) {
                    curves.push_back(&c);
                    clipNames.push_back(clip->name);
                }
        Ref<Animator> self(this);
        f.Validate(field, [self, curves = std::move(curves), clipNames = std::move(clipNames)] {
            Animator* a = self.get();
            // With no animator or object there is nothing to resolve against, so this counts as no
            // problem; empty text means success.
            if (!a || !a->gameObject()) return std::string();
            std::vector<std::string> reasons;
            for (size_t i = 0; i < curves.size(); ++i) {
                AnimatedProperty p;
                std::string why;
                if (AnimatedProperty::Resolve(a->gameObject(), *curves[i], &p, &why)) continue;
                std::string line = "clip \"" + clipNames[i] + "\": " + why;
                // Without the clip's name the lines are equal, so the duplicate test below folds
                // them into one.
                if (why.rfind("no object at", 0) == 0) line = why;  // the same for every clip
                if (std::find(reasons.begin(), reasons.end(), line) == reasons.end()) reasons.push_back(line);
            }
            std::string all;
            for (auto& r : reasons) all += (all.empty() ? "" : "; ") + r;
            return all.empty() ? all : "curves: " + all;
        });
    }
}

void Animator::Awake() { EnsureBound(); }

void Animator::OnEnable() {
    EnsureBound();
    // Enabling again restarts the default state, but parameters keep their values, since an
    // existing binding is not redone.
    if (controller_) EnterState(StateIndex(controller_->defaultStateName()), 0);
    if (World* w = World::Current()) w->GetSystem<AnimatorSystem>().Add(this);
}

void Animator::OnDisable() {
    if (World* w = World::Current())
        if (auto* s = w->FindSystem<AnimatorSystem>()) s->Remove(this);
}

void AnimatorSystem::Add(Animator* a) {
    // A second entry would advance the animator twice per step.
    for (auto& r : animators_)
        if (r.get() == a) return;
    animators_.emplace_back(a);
}

void AnimatorSystem::Remove(Animator* a) {
    for (auto& r : animators_)
        if (r.get() == a) {
            // Emptied, not erased: OnPhase may be walking the list by index, and an erase would
            // shift the entries after it.
            r.reset();
            dirty_ = true;
        }
}

void AnimatorSystem::OnPhase(Phase phase) {
    if (phase != Phase::Animation && phase != Phase::FixedUpdate) return;
    World* w = World::Current();
    if (!w) return;
    const TimeState& t = w->time();
    // By index: an animator enabled during the step joins at the end and waits a frame.
    size_t n = animators_.size();
    for (size_t i = 0; i < n; ++i) {
        Animator* a = animators_[i].get();
        if (!a || !a->isActiveAndEnabled()) continue;
        bool physics = a->updateMode == AnimatorUpdateMode::AnimatePhysics;
        // Each animator runs in one phase only: physics ones in FixedUpdate, the others in
        // Animation.
        if (physics != (phase == Phase::FixedUpdate)) continue;
        float dt = a->updateMode == AnimatorUpdateMode::UnscaledTime ? float(t.unscaledDeltaTime)
                   : physics                                         ? float(t.fixedDeltaTime)
                                                                     : float(t.deltaTime);
        a->Advance(dt);
    }
    // Emptied entries are swept only after the walk, when no index into the list is in use.
    if (dirty_) {
        animators_.erase(std::remove_if(animators_.begin(), animators_.end(),
                                        [](const Ref<Animator>& r) { return !r; }),
                         animators_.end());
        dirty_ = false;
    }
}

}  // namespace engine
