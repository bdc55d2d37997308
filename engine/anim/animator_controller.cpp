/*
 * Turns controller JSON into checked, ready-to-play data and answers the lookups made on it.
 * Loading goes from the cache or file to FromJson, which fills the object through the Reflect
 * methods and then gathers unknown keys and Validate's findings; one error is enough to return
 * null. Reading also prepares the data: curves parse their property and bake tangents, and clips
 * sort their events. The override controller forwards lists and names to its base and swaps clips
 * only in ResolveClip, so clips must be resolved through it for a replacement to show.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <unordered_map>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"

namespace engine {

// The numbers are written out because they have gaps, so they can't be derived from an entry's
// position.
const EnumTable& EnumNames<AnimatorControllerParameterType>::Get() {
    static const EnumTable t{{{"Float", 1}, {"Int", 3}, {"Bool", 4}, {"Trigger", 9}}};
    return t;
}
const EnumTable& EnumNames<AnimatorConditionMode>::Get() {
    static const EnumTable t{{{"If", 1},
                              {"IfNot", 2},
                              {"Greater", 3},
                              {"Less", 4},
                              {"Equals", 6},
                              {"NotEqual", 7}}};
    return t;
}

const EnumTable& EnumNames<CurveInterpolation>::Get() {
    static const EnumTable t{{{"Smooth", 0}, {"Linear", 1}, {"Constant", 2}}};
    return t;
}

// Splits a property name into a kind and a channel: "color.g" gives Color, channel 1. On failure
// it returns false and leaves `out` untouched; `out` may be null when only the answer matters, as
// in Validate.
bool ParseAnimatedProperty(const std::string& property, bool hasComponent, AnimatedPropertyName* out) {
    using K = AnimatedPropertyKind;
    struct Family {
        const char* prefix;
        K kind;
        const char* channels;
    };
    static const Family families[] = {
        {"localPosition.", K::LocalPosition, "xyz"},  {"localEulerAngles.", K::LocalEulerAngles, "xyz"},
        {"localScale.", K::LocalScale, "xyz"},        {"material.color.", K::MaterialColor, "rgba"},
        {"color.", K::Color, "rgba"},                 {"anchoredPosition.", K::AnchoredPosition, "xy"},
        {"sizeDelta.", K::SizeDelta, "xy"},
    };
    AnimatedPropertyName name;
    // The fixed names are tested before reflected fields, so "alpha" means GroupAlpha even when
    // the curve names a component.
    if (property == "active") {
        name.kind = K::Active;
    } else if (property == "alpha") {
        name.kind = K::GroupAlpha;
    } else {
        bool found = false;
        for (auto& fam : families) {
            std::string_view prefix = fam.prefix;
            // The length must be the prefix plus exactly one character, so back() below is the
            // whole channel. "color.red" therefore matches no family and can only be a reflected
            // field.
            if (property.size() != prefix.size() + 1 || property.compare(0, prefix.size(), prefix) != 0)
                continue;
            const char* at = std::strchr(fam.channels, property.back());
            // A known prefix with a wrong channel fails outright, even with a component:
            // "sizeDelta.z" is never tried as a reflected field.
            if (!at) return false;
            name.kind = fam.kind;
            // The channel is the letter's position in the family's list: "b" in "rgba" is 2.
            name.channel = static_cast<int>(at - fam.channels);
            found = true;
            break;
        }
        if (!found) {
            // Any other name is a reflected field, which needs the component that reflects it.
            if (!hasComponent || property.empty()) return false;
            name.kind = K::Field;
        }
    }
    if (out) *out = name;
    return true;
}

// Caches the parsed target and a copy of the keys with tangents for the interpolation. `keys`
// itself stays as authored, so writing the curve out does not save baked tangents. Code that
// changes the property, component, interpolation or keys afterwards must call this again, or the
// cached results stay old.
void ClipCurve::Prepare() {
    valid_ = ParseAnimatedProperty(property, !component.empty(), &target_);
    std::vector<Keyframe> k = keys.keys();
    const size_t n = k.size();
    // Value change per second between two keys. Keys at the same time give 0 instead of a division
    // by zero.
    auto slope = [&](size_t a, size_t b) {
        float dt = k[b].time - k[a].time;
        return dt > 0 ? (k[b].value - k[a].value) / dt : 0.f;
    };
    for (size_t i = 0; i < n; ++i) {
        // Each segment's slope goes to both of its ends. With values 0, 10, 10 at times 0, 1, 3
        // the middle key gets 10 coming in and 0 going out. The outer sides of the first and last
        // key have no neighbour and get 0. Smooth curves match neither branch and keep their
        // authored tangents.
        if (interpolation == CurveInterpolation::Linear) {
            k[i].inTangent = i > 0 ? slope(i - 1, i) : 0.f;
            k[i].outTangent = i + 1 < n ? slope(i, i + 1) : 0.f;
        } else if (interpolation == CurveInterpolation::Constant) {
            // No finite slope describes a value that holds and then jumps, so both sides are
            // infinite.
            k[i].inTangent = k[i].outTangent = std::numeric_limits<float>::infinity();
        }
    }
    sampled_.set_keys(std::move(k));
}

void ClipCurve::Reflect(Fields& f) {
    f.Field("path", path);
    f.Field("property", property);
    f.Field("component", component);
    f.Field("materialIndex", materialIndex);
    f.Field("interpolation", interpolation);
    keys.Reflect(f);
    // Must come last: Prepare uses the property, component, interpolation and keys read above.
    if (f.reading()) Prepare();
}

void AnimationEvent::Reflect(Fields& f) {
    f.Field("time", time);
    f.Field("functionName", functionName);
    f.Field("stringParameter", stringParameter);
    f.Field("floatParameter", floatParameter);
    f.Field("intParameter", intParameter);
}

void AnimationClip::Reflect(Fields& f) {
    f.Field("name", name);
    f.Field("length", length);
    f.Field("loop", loop);
    f.Field("events", events);
    f.Field("curves", curves);
    // The sort is stable, so events at the same time keep their authored order: A at 0.5, B at
    // 0.2, C at 0.5 become B, A, C. Clips filled in by code don't pass through here and keep the
    // order they were given.
    if (f.reading()) {
        // Events fire in time order whatever order they were authored in.
        std::stable_sort(events.begin(), events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    }
}

// Uses the animator's own hash, so the result can be compared with ids game code got from
// StringToHash. It is computed from the current name on each call.
int AnimatorControllerParameter::nameHash() const { return Animator::StringToHash(name); }

// All three defaults are read and written whatever the type is.
void AnimatorControllerParameter::Reflect(Fields& f) {
    f.Field("name", name);
    f.Field("type", type);
    f.Field("defaultFloat", defaultFloat);
    f.Field("defaultInt", defaultInt);
    f.Field("defaultBool", defaultBool);
}

void AnimatorCondition::Reflect(Fields& f) {
    f.Field("mode", mode);
    f.Field("parameter", parameter);
    f.Field("threshold", threshold);
}

// Target state and parameters stay plain names here, so a transition may point to a state defined
// later in the file. Validate checks them once everything is read.
void AnimatorStateTransition::Reflect(Fields& f) {
    f.Field("to", to);
    f.Field("conditions", conditions);
    f.Field("hasExitTime", hasExitTime);
    f.Field("exitTime", exitTime);
    f.Field("offset", offset);
    f.Field("duration", duration);
    f.Field("canTransitionToSelf", canTransitionToSelf);
}

void AnimatorState::Reflect(Fields& f) {
    f.Field("name", name);
    f.Field("tag", tag);
    f.Field("clip", clip);
    f.Field("speed", speed);
    f.Field("speedParameter", speedParameter);
    f.Field("cycleOffset", cycleOffset);
    f.Field("cycleOffsetParameter", cycleOffsetParameter);
    f.Field("transitions", transitions);
}

void AnimationClipOverride::Reflect(Fields& f) {
    f.Field("original", original);
    f.Field("clip", clip);
}

// Lists the clips that states play, in state order and once per name: states playing walk, run,
// walk give walk, run. A clip no state uses is left out, as is a name that doesn't resolve. The
// results are copies, so changing them does not affect the controller.
std::vector<AnimationClip> RuntimeAnimatorController::animationClips() const {
    std::vector<AnimationClip> out;
    std::set<std::string> seen;
    for (auto& s : stateList()) {
        if (s.clip.empty() || !seen.insert(s.clip).second) continue;
        if (const AnimationClip* c = ResolveClip(s.clip)) out.push_back(*c);
    }
    return out;
}

// Returns the first match, or null. The pointer refers into the state list and is good only while
// that list is unchanged.
const AnimatorState* RuntimeAnimatorController::FindState(const std::string& name) const {
    for (auto& s : stateList())
        if (s.name == name) return &s;
    return nullptr;
}

void AnimatorController::Reflect(Fields& f) {
    f.Field("name", name);
    f.Field("parameters", parameters);
    f.Field("clips", clips);
    f.Field("states", states);
    f.Field("defaultState", defaultState);
    f.Field("anyStateTransitions", anyStateTransitions);
}

// Falls back to the first authored state when none is named. A named default is returned without
// checking that it exists; Validate does that. The static empty string keeps the returned
// reference valid when there are no states.
const std::string& AnimatorController::defaultStateName() const {
    static const std::string none;
    if (!defaultState.empty()) return defaultState;
    return states.empty() ? none : states.front().name;
}

const AnimationClip* AnimatorController::ResolveClip(const std::string& clipName) const {
    for (auto& c : clips)
        if (c.name == clipName) return &c;
    return nullptr;
}

// Collects every problem instead of stopping at the first. The name sets are filled by the first
// loops and used by the later checks, so those checks must stay below them.
std::vector<std::string> AnimatorController::Validate() const {
    std::vector<std::string> errors;
    std::set<std::string> stateNames, clipNames, paramNames;
    for (auto& s : states)
        if (!stateNames.insert(s.name).second) errors.push_back("state \"" + s.name + "\" is defined twice");
    for (auto& c : clips) {
        if (!clipNames.insert(c.name).second) errors.push_back("clip \"" + c.name + "\" is defined twice");
        if (c.length < 0) errors.push_back("clip \"" + c.name + "\" has a negative length");
        for (auto& e : c.events)
            if (e.functionName.empty())
                errors.push_back("clip \"" + c.name + "\" has an event with no functionName");
        // Declared per clip: two clips may animate the same property, one clip may not do so
        // twice.
        std::set<std::string> animated;
        for (auto& curve : c.curves) {
            std::string where = "clip \"" + c.name + "\" curve on \"" + curve.path + "\" \"" + curve.property + "\"";
            if (!ParseAnimatedProperty(curve.property, !curve.component.empty(), nullptr))
                errors.push_back(where + ": unknown property (a reflected field needs \"component\")");
            if (curve.keys.length() == 0) errors.push_back(where + ": no keys");
            if (curve.materialIndex < 0) errors.push_back(where + ": negative materialIndex");
            // Component and material index are part of the identity, so the same color channel on
            // materials 0 and 1 is no duplicate. Example: "Body||material.color.r|0".
            std::string id = curve.path + "|" + curve.component + "|" + curve.property + "|" +
                             std::to_string(curve.materialIndex);
            if (!animated.insert(id).second) errors.push_back(where + ": animated twice");
        }
    }
    for (auto& p : parameters)
        if (!paramNames.insert(p.name).second)
            errors.push_back("parameter \"" + p.name + "\" is defined twice");
    if (!defaultState.empty() && !stateNames.count(defaultState))
        errors.push_back("defaultState \"" + defaultState + "\" is not a state");

    auto checkTransition = [&](const std::string& where, const AnimatorStateTransition& t) {
        if (!stateNames.count(t.to)) errors.push_back(where + ": transition to unknown state \"" + t.to + "\"");
        if (t.duration < 0) errors.push_back(where + ": transition to \"" + t.to + "\" has a negative duration");
        for (auto& c : t.conditions) {
            auto it = std::find_if(parameters.begin(), parameters.end(),
                                   [&](const AnimatorControllerParameter& p) { return p.name == c.parameter; });
            if (it == parameters.end()) {
                errors.push_back(where + ": condition on unknown parameter \"" + c.parameter + "\"");
                // Without the parameter there is no type to check the mode against.
                continue;
            }
            using T = AnimatorControllerParameterType;
            using M = AnimatorConditionMode;
            bool compare = c.mode == M::Greater || c.mode == M::Less || c.mode == M::Equals ||
                           c.mode == M::NotEqual;
            bool ok = true;
            // Triggers accept only If, bools If and IfNot, floats only Greater and Less. Ints, the
            // last branch, take all four comparisons, so Equals passes on an Int and is an error
            // on a Float.
            if (it->type == T::Trigger) ok = c.mode == M::If;
            else if (it->type == T::Bool) ok = c.mode == M::If || c.mode == M::IfNot;
            else if (it->type == T::Float) ok = c.mode == M::Greater || c.mode == M::Less;
            else ok = compare;
            if (!ok) errors.push_back(where + ": condition mode does not suit parameter \"" + c.parameter + "\"");
        }
    };
    for (auto& s : states) {
        // An empty clip name is allowed: such a state plays no clip.
        if (!s.clip.empty() && !clipNames.count(s.clip))
            errors.push_back("state \"" + s.name + "\" plays unknown clip \"" + s.clip + "\"");
        if (!s.speedParameter.empty() && !paramNames.count(s.speedParameter))
            errors.push_back("state \"" + s.name + "\": unknown speedParameter \"" + s.speedParameter + "\"");
        for (auto& t : s.transitions) checkTransition("state \"" + s.name + "\"", t);
    }
    for (auto& t : anyStateTransitions) checkTransition("any state", t);
    return errors;
}

// Returns a controller only if nothing at all is wrong; otherwise null, with all problems joined
// by "; " in `error` when it is given.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const Json& json, std::string* error) {
    if (!json.is_object()) {
        if (error) *error = "a controller must be a JSON object";
        return nullptr;
    }
    auto c = std::make_shared<AnimatorController>();
    // Fields takes a pointer to non-const JSON, so it works on a copy of the caller's const value.
    Json copy = json;
    Fields f(Fields::Mode::Read, &copy, nullptr);
    c->Reflect(f);
    std::vector<std::string> errors = f.errors();
    // Has to follow Reflect, which marks the keys it reads. What remains is a key no field asked
    // for, such as a misspelled one, which would otherwise be ignored silently.
    for (auto& k : f.UnvisitedKeys()) errors.push_back(k + ": unknown field");
    // Runs even after read errors, so one attempt reports both kinds.
    for (auto& e : c->Validate()) errors.push_back(e);
    if (!errors.empty()) {
        if (error) {
            std::string all;
            for (auto& e : errors) all += (all.empty() ? "" : "; ") + e;
            *error = all;
        }
        return nullptr;
    }
    return c;
}

namespace {
// Built on first call, so it exists whenever Load or the reset needs it, whatever the order of
// static initialization. Clearing it drops only the cache's share; controllers still held
// elsewhere live on.
std::unordered_map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> cache;
    return cache;
}
ENGINE_STATIC_RESET([] { Cache().clear(); });
}  // namespace

// Callers with the same path share one const controller. The path text is the key, so two
// spellings of one file are cached separately. Failures are not cached, so the next call reads the
// file again.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path,
                                                                  std::string* error) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    // A caller that passes `error` gets the reason and nothing is logged; otherwise the reason
    // goes to the log.
    auto fail = [&](const std::string& why) -> std::shared_ptr<const AnimatorController> {
        if (error)
            *error = why;
        else
            Log::Error("Animator controller {}: {}", path, why);
        return nullptr;
    };
    std::string full = std::string(BRAMBLE_CONTENT_DIR) + "/" + path;
    std::ifstream in(full);
    if (!in) return fail("file not found");
    std::stringstream ss;
    ss << in.rdbuf();
    // The last argument turns exceptions off; bad JSON comes back as a discarded value, tested
    // next.
    Json json = Json::parse(ss.str(), nullptr, false);
    if (json.is_discarded()) return fail("not valid JSON");
    std::string why;
    auto c = FromJson(json, &why);
    if (!c) return fail(why);
    if (c->name.empty()) c->name = path;
    cache[path] = c;
    return c;
}

// Gives one pair per clip the base's states play, with nullopt where nothing replaces it. It asks
// the base for clips, not this controller, so the first of each pair is the clip from before this
// controller's replacement. Overrides for names absent from that list are not reported.
AnimatorOverrideController::Overrides AnimatorOverrideController::GetOverrides() const {
    Overrides out;
    if (!base_) return out;
    for (auto& clip : base_->animationClips()) {
        auto it = overrides_.find(clip.name);
        out.push_back({clip, it == overrides_.end() ? std::nullopt : std::optional(it->second)});
    }
    return out;
}

// A pair without a replacement removes the override; names not in the list keep theirs. A list
// from GetOverrides can thus be edited and passed back.
void AnimatorOverrideController::ApplyOverrides(const Overrides& overrides) {
    for (auto& [original, replacement] : overrides) {
        if (replacement)
            overrides_[original.name] = *replacement;
        else
            overrides_.erase(original.name);
    }
}

// The name is not checked against the base, so an override for an unknown clip is stored without
// complaint.
void AnimatorOverrideController::SetOverride(const std::string& originalClipName, const AnimationClip& clip) {
    overrides_[originalClipName] = clip;
}

void AnimatorOverrideController::ClearOverride(const std::string& originalClipName) {
    // Ends the life of the stored clip: a pointer ResolveClip returned for it must not be used
    // afterwards.
    overrides_.erase(originalClipName);
}

namespace {
// The accessors below return references, so without a base they need an empty object that outlives
// the call.
const std::string& Empty() {
    static const std::string s;
    return s;
}
template <typename T>
const std::vector<T>& EmptyList() {
    static const std::vector<T> v;
    return v;
}
}  // namespace

const std::string& AnimatorOverrideController::controllerName() const {
    return base_ ? base_->controllerName() : Empty();
}
const std::vector<AnimatorControllerParameter>& AnimatorOverrideController::parameterList() const {
    return base_ ? base_->parameterList() : EmptyList<AnimatorControllerParameter>();
}
const std::vector<AnimatorState>& AnimatorOverrideController::stateList() const {
    return base_ ? base_->stateList() : EmptyList<AnimatorState>();
}
const std::vector<AnimatorStateTransition>& AnimatorOverrideController::anyStateTransitionList() const {
    return base_ ? base_->anyStateTransitionList() : EmptyList<AnimatorStateTransition>();
}
const std::string& AnimatorOverrideController::defaultStateName() const {
    return base_ ? base_->defaultStateName() : Empty();
}
// Looks up the name the state uses, not the replacement's own: with "Idle" mapped to a clip named
// "IdleSad", asking for "Idle" returns the latter. An override wins even if the base lacks that
// clip or there is no base.
const AnimationClip* AnimatorOverrideController::ResolveClip(const std::string& clipName) const {
    if (auto it = overrides_.find(clipName); it != overrides_.end()) return &it->second;
    return base_ ? base_->ResolveClip(clipName) : nullptr;
}

}  // namespace engine
