/*
 * Stores tweens in reusable slots and moves them on once a frame, writing eased values into
 * transforms, tweenable components or callbacks. The making functions fill a slot through
 * Allocate; Update then passes live slots to Step, which counts down the delay, has Begin read the
 * starting value, and has Write apply the value for the current ratio. Kill marks a tween dead and
 * takes it off its owner's list, but the slot stays in the active list until Recycle removes it
 * there and frees it. A serial per slot lets old ids and interrupted callbacks notice that their
 * tween has ended.
 */
#include "engine/tween/tween_system.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/transform.h"
#include "engine/tween/tweenable.h"

namespace engine {
namespace {

using Kind = TweenDescr::Kind;

// Labels for the errors logged through Placeholder. Kinds without a case of their own, the value
// kinds among them, share the default label.
const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Position:
            return "Tween::Move";
        case Kind::LocalPosition:
            return "Tween::MoveLocal";
        case Kind::PositionAxis:
            return "Tween::MoveX/Y/Z";
        case Kind::LocalPositionAxis:
            return "Tween::MoveLocalX/Y/Z";
        case Kind::Rotation:
            return "Tween::Rotate";
        case Kind::LocalRotation:
            return "Tween::RotateLocal";
        case Kind::RotateAround:
            return "Tween::RotateAround";
        case Kind::RotateAroundLocal:
            return "Tween::RotateAroundLocal";
        case Kind::Scale:
            return "Tween::Scale";
        case Kind::AnchoredPosition:
            return "Tween::AnchoredPosition";
        case Kind::Color:
            return "Tween::Color";
        case Kind::Alpha:
            return "Tween::Alpha";
        case Kind::CanvasAlpha:
            return "Tween::CanvasAlpha";
        case Kind::Volume:
            return "Tween::Volume";
        default:
            return "Tween::Value";
    }
}

// For these kinds the value sits in x alone, so Write hands v.x to the float callback; for other
// kinds that callback gets the eased ratio instead.
bool IsScalar(Kind kind) {
    switch (kind) {
        case Kind::Value1:
        case Kind::PositionAxis:
        case Kind::LocalPositionAxis:
        case Kind::Alpha:
        case Kind::CanvasAlpha:
        case Kind::Volume:
            return true;
        default:
            return false;
    }
}

// These kinds aim at angles that Begin may shift by whole turns, so the angles asked for are kept
// apart in eulerEnd_.
bool IsEuler(Kind kind) {
    return kind == Kind::Rotation || kind == Kind::LocalRotation;
}

// The component behind an interface pointer, for its liveness.
template <typename I>
ObjectId ComponentIdOf(I* iface) {
    // An implementer of the interface need not be a Component. The cast then gives null and the
    // caller gets a default id.
    auto* c = dynamic_cast<Component*>(iface);
    return c ? c->id() : ObjectId{};
}

// One descriptor shared by the callers of Inert. It has no place in slots_ or active_, so Update
// does not reach it.
TweenDescr g_inert;
ENGINE_STATIC_RESET([] {
    g_inert.onComplete() = nullptr;
    g_inert.onStart() = nullptr;
});

}  // namespace

TweenSystem::TweenSystem() = default;

TweenSystem::~TweenSystem() {
    // Captures may hold anything; take the callbacks apart before the slots themselves go, so
    // that a capture's destructor finds the system still whole.
    std::vector<std::function<void()>> calls;
    for (auto& d : slots_) {
        // Moved out rather than destroyed here: `calls` dies at the closing brace, after the loop
        // and the clearing below, yet before the members are destroyed.
        calls.push_back(std::move(d.onStart_));
        calls.push_back(std::move(d.onComplete_));
        d.onUpdateFloat_ = nullptr;
        d.onUpdateVector_ = nullptr;
        d.alive_ = false;
    }
    // With the count at zero and the owner lists empty, a capture's destructor that asks about
    // running tweens is told there are none.
    aliveCount_ = 0;
    perObject_.clear();
}

TweenDescr& TweenSystem::Inert() {
    // Wipes what the previous caller set. A reference from an earlier call names this same object,
    // so its settings go too.
    g_inert.Reset();
    return g_inert;
}

// Tweens move in one phase of the frame, AfterUpdate, and stand still while there is no current
// world to give the times.
void TweenSystem::OnPhase(Phase phase) {
    if (phase != Phase::AfterUpdate) return;
    World* w = World::Current();
    if (!w) return;
    const TimeState& t = w->time();
    Update(t.deltaTime, t.unscaledDeltaTime, t.frameCount);
}

// ----------------------------------------------------------------------------------- making

TweenDescr& TweenSystem::Allocate(Kind kind, GameObject* owner, float time) {
    uint32_t slot;
    // The slot freed last is used first; the deque grows just when no free slot is left.
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
        slots_.back().slot_ = slot;
    }
    TweenDescr& d = slots_[slot];
    // Read before Reset so that the slot's count carries on from its last tween, which makes ids
    // of that tween stale. Serial 0 is kept to mean no tween, as Find rejects it: after 0xffffffff
    // the sum wraps to 0 and becomes 1.
    uint32_t serial = d.serial_ + 1;
    d.Reset();
    d.serial_ = serial == 0 ? 1 : serial;
    d.alive_ = true;
    d.kind_ = kind;
    // A negative duration becomes 0. So does NaN, because std::max returns its first argument when
    // the comparison fails.
    d.time_ = std::max(0.f, time);
    if (owner) {
        d.bound_ = true;
        d.target_ = owner->id();
        Link(d);
    }
    World* w = World::Current();
    // A tween made inside a frame remembers that frame, and Update gives it no time there. Made
    // outside a frame it gets -1 and counts time from its first update.
    d.skipFrame_ = w && w->InFrame() ? w->time().frameCount : -1;
    active_.push_back(slot);
    ++aliveCount_;
    return d;
}

// The result is a real tween without a target, so the caller can go on chaining settings, and a
// completion callback still runs once the time is up. With an owner it also ends when that owner
// is destroyed.
TweenDescr& TweenSystem::Placeholder(GameObject* owner, float time, const char* what,
                                     const char* message) {
    if (owner)
        Log::Error("{}: \"{}\" has {}", what, owner->name(), message);
    else
        Log::Error("{}: {}", what, message);
    return Allocate(Kind::None, owner, time);
}

TweenDescr& TweenSystem::TransformTween(Kind kind, GameObject* go, const Vector4& to, float time,
                                        int axis, const Vector3& around) {
    if (!go) return Placeholder(nullptr, time, KindName(kind), "no object to tween");
    Transform* t = go->transform();
    // Step code casts this void pointer back by kind, so it must hold the exact type expected
    // there: a Transform for most kinds, but the interface pointer for AnchoredPosition, whose
    // address may differ from the Transform's.
    void* property = t;
    if (kind == Kind::AnchoredPosition) {
        auto* rt = dynamic_cast<IAnchoredPositionTweenable*>(t);
        if (!rt) return Placeholder(go, time, KindName(kind), "no RectTransform");
        property = rt;
    }
    TweenDescr& d = Allocate(kind, go, time);
    // Step checks this id before property_ is used, since the raw pointer cannot show that its
    // object is gone.
    d.component_ = t->id();
    d.property_ = property;
    d.to_ = to;
    // Clamped before the cast: an axis of -1 would otherwise become 255 and index far outside the
    // vector.
    d.axis_ = static_cast<uint8_t>(std::clamp(axis, 0, 2));
    d.rotateAxis_ = Vec3::Normalized(around);
    // Begin rewrites to_ for the short way round, so the requested angles need a copy of their own
    // for the last write.
    if (IsEuler(kind)) d.eulerEnd_ = Vector3(to);
    return d;
}

TweenDescr& TweenSystem::ValueTween(Kind kind, GameObject* go, const Vector4& from,
                                    const Vector4& to, float time) {
    TweenDescr& d = Allocate(kind, go, time);
    d.from_ = from;
    d.to_ = to;
    // Marks the start as given, so Begin does not try to read it from a target; value kinds have
    // none.
    d.fromSet_ = true;
    return d;
}

TweenDescr& TweenSystem::PropertyTween(Kind kind, GameObject* go, const Vector4& to, float time) {
    if (!go) return Placeholder(nullptr, time, KindName(kind), "no object to tween");
    void* property = nullptr;
    ObjectId component;
    const char* missing = "";
    switch (kind) {
        case Kind::Color:
        // Both kinds go through the colour interface; they differ later, when Write changes the
        // whole colour or just its alpha.
        case Kind::Alpha:
            if (auto* c = go->GetComponent<IColorTweenable>()) {
                property = c;
                component = ComponentIdOf(c);
            }
            missing = "no component with a colour to tween";
            break;
        case Kind::CanvasAlpha:
            if (auto* c = go->GetComponent<IAlphaTweenable>()) {
                property = c;
                component = ComponentIdOf(c);
            }
            missing = "no canvas group to tween";
            break;
        case Kind::Volume:
            if (auto* c = go->GetComponent<IVolumeTweenable>()) {
                property = c;
                component = ComponentIdOf(c);
            }
            missing = "no audio source to tween";
            break;
        default:
            break;
    }
    // A property without a component id is refused as well: Step would have no means to see it die
    // before using the pointer.
    if (!property || component.generation == 0)
        return Placeholder(go, time, KindName(kind), missing);
    TweenDescr& d = Allocate(kind, go, time);
    d.component_ = component;
    d.property_ = property;
    d.to_ = to;
    return d;
}

// A tween without a target whose duration is the delay, so `fn` runs as its completion. If the
// owner is destroyed first, the tween is killed and `fn` does not run. A null owner leaves the
// call bound to nothing.
TweenDescr& TweenSystem::DelayedCall(GameObject* owner, float delay, std::function<void()> fn) {
    TweenDescr& d = Allocate(Kind::None, owner, delay);
    d.onComplete_ = std::move(fn);
    return d;
}

// ---------------------------------------------------------------------------------- running

void TweenSystem::Update(double deltaTime, double unscaledDeltaTime, long frame) {
    frame_ = frame;
    // Clears out tweens that were killed since the last update, so the count below covers live
    // ones alone.
    Recycle();
    ++updating_;
    // Tweens made by callbacks during this pass join the list past `count` and wait a frame.
    const size_t count = active_.size();
    // Goes by index because a callback that makes a tween pushes onto active_ and may move its
    // storage. Nothing is erased from the list by a cancel, so the indices hold.
    for (size_t i = 0; i < count; ++i) {
        TweenDescr& d = slots_[active_[i]];
        if (!d.alive_) continue;
        double dt = d.ignoreTimeScale_ ? unscaledDeltaTime : deltaTime;
        // The time is zero but Step still runs: without a delay the tween begins and writes its
        // start value in the frame it was made, and one of duration 0 even completes.
        if (d.skipFrame_ == frame) dt = 0.0;
        try {
            Step(d, dt);
        } catch (const std::exception& e) {
            Log::Error("Exception in a tween callback: {}", e.what());
            // Ends just the tween whose callback threw; the loop goes on with the rest. If it was
            // already ended, as when its last completion throws, Kill does nothing.
            Kill(d);
        }
    }
    --updating_;
    Recycle();
}

namespace {
// Frame times rarely add up to a duration exactly; a hair short must not cost a frame.
double Slack(float time) {
    // The margin is a millionth of the duration, but at least a millionth: 1e-6 for durations up
    // to 1, and 1e-5 for 10.
    return 1e-6 * std::max(1.0, double(time));
}
}  // namespace

void TweenSystem::Step(TweenDescr& d, double dt) {
    // Must come before any use of property_, which would dangle once the target is gone. It also
    // comes before the direction test, so a paused tween with a dead target is ended too. No
    // completion runs on this path.
    if (d.bound_ && !Object::Resolve(d.target_)) return Kill(d);
    if (d.component_.generation != 0 && !Object::Resolve(d.component_)) return Kill(d);
    // Direction 0 means paused, and the delay stands still along with the rest.
    if (d.direction_ == 0.f) return;
    const uint32_t serial = d.serial_;

    if (!d.started_) {
        d.delay_ -= dt;
        if (d.delay_ > Slack(0.f)) return;
        // With 0.01 of delay left and a frame of 0.016, the delay falls to -0.006 and the tween
        // starts with 0.006 already to run. The max covers a delay that ended within the slack,
        // where the rest is still positive.
        dt = std::max(0.0, -d.delay_);  // what the delay left of this frame
        d.delay_ = 0.0;
        Begin(d);
        if (d.onStart_) {
            d.onStart_();
            // The start callback may have cancelled its own tween; nothing of it may be written
            // after that.
            if (!Same(d, serial)) return;
        }
        // The start callback paused the tween. Its present value is written once, so that the
        // target shows it while paused; a zero duration counts as ratio 1 to avoid dividing by
        // zero.
        if (d.direction_ == 0.f) {
            Write(d, d.time_ > 0.f ? static_cast<float>(d.passed_ / d.time_) : 1.f);
            return;
        }
    }

    const double time = d.time_;
    d.passed_ += dt * d.direction_;
    const bool forward = d.direction_ > 0.f;
    // Running forward ends at the duration, running back ends at 0. A zero duration passes this
    // test at once, which keeps it from the division below.
    const bool legDone = forward ? d.passed_ >= time - Slack(d.time_) : d.passed_ <= Slack(d.time_);
    if (!legDone) {
        Write(d, static_cast<float>(d.passed_ / time));
        return;
    }

    // The time past the end, kept for the next leg, while passed_ is set exactly on the end so
    // that the last value is exact.
    const double overflow = std::max(0.0, forward ? d.passed_ - time : -d.passed_);
    const float endRatio = forward ? 1.f : 0.f;
    d.passed_ = forward ? time : 0.0;
    // A positive count goes down by one for each finished leg and ends the tween at 0. A negative
    // count is left alone, so such a tween repeats until something ends it.
    if (d.loopsLeft_ > 0) --d.loopsLeft_;
    if (d.loopsLeft_ == 0) {
        if (!Write(d, endRatio)) return;
        // Killed before its completion runs, so the callback finds this tween gone from its
        // owner's list and may start a new one on the same object. An update callback that ended
        // the tween in the write above has already stopped us, without a completion.
        Kill(d);
        // The slot and its callbacks stay as they are until the pass is over.
        if (d.onComplete_) d.onComplete_();
        return;
    }

    if (!Write(d, endRatio)) return;
    // One loop end an update at most: a long frame keeps the phase, not the missed ends.
    const double carry = time > 0.0 ? std::fmod(overflow, time) : 0.0;
    // If the update callback paused the tween, the turn goes into the saved direction, so the
    // tween stays paused and resumes the right way.
    float& dir = d.direction_ != 0.f ? d.direction_ : d.directionBeforePause_;
    if (d.loopType_ == LoopType::PingPong) dir = -dir;
    // At duration 1 and carry 0.05, a leg running back starts from 0.95 and a forward one from
    // 0.05.
    d.passed_ = dir > 0.f ? carry : time - carry;
    if (d.onCompleteOnRepeat_ && d.onComplete_) d.onComplete_();
}

// Runs once, when the delay is over, so the start value is what the target holds at that moment
// and not what it held when the tween was made.
void TweenSystem::Begin(TweenDescr& d) {
    d.started_ = true;
    if (d.kind_ == Kind::RotateAround || d.kind_ == Kind::RotateAroundLocal) {
        // These kinds tween an angle, by default from 0. Reading the target here just stores its
        // rotation in startRotation_, and `ignored` stays unused.
        Vector4 ignored;
        ReadTarget(d, ignored);
        if (!d.fromSet_) d.from_ = Vector4(0.f);
        return;
    }
    if (!d.fromSet_) ReadTarget(d, d.from_);
    if (IsEuler(d.kind_)) {
        // Each angle turns the short way; the last update still writes the angles asked for.
        for (int i = 0; i < 3; ++i)
            d.to_[i] = d.from_[i] + Mathf::DeltaAngle(d.from_[i], d.eulerEnd_[i]);
    }
}

// Fills `out` in the same layout Write uses, with single values in x. Kinds without a target
// return false and leave `out` as it was; the RotateAround kinds store into the descriptor
// instead.
bool TweenSystem::ReadTarget(TweenDescr& d, Vector4& out) {
    auto* t = static_cast<Transform*>(d.property_);
    switch (d.kind_) {
        case Kind::Position:
            out = Vector4(t->position(), 0.f);
            return true;
        case Kind::LocalPosition:
            out = Vector4(t->localPosition(), 0.f);
            return true;
        case Kind::PositionAxis:
            out = Vector4(t->position()[d.axis_], 0.f, 0.f, 0.f);
            return true;
        case Kind::LocalPositionAxis:
            out = Vector4(t->localPosition()[d.axis_], 0.f, 0.f, 0.f);
            return true;
        case Kind::Rotation:
            out = Vector4(t->eulerAngles(), 0.f);
            return true;
        case Kind::LocalRotation:
            out = Vector4(t->localEulerAngles(), 0.f);
            return true;
        case Kind::RotateAround:
            d.startRotation_ = t->rotation();
            return true;
        case Kind::RotateAroundLocal:
            d.startRotation_ = t->localRotation();
            return true;
        case Kind::Scale:
            out = Vector4(t->localScale(), 0.f);
            return true;
        case Kind::AnchoredPosition: {
            Vector2 p =
                static_cast<IAnchoredPositionTweenable*>(d.property_)->GetTweenAnchoredPosition();
            out = Vector4(p.x, p.y, 0.f, 0.f);
            return true;
        }
        case Kind::Color: {
            Color c = static_cast<IColorTweenable*>(d.property_)->GetTweenColor();
            out = Vector4(c.r, c.g, c.b, c.a);
            return true;
        }
        case Kind::Alpha:
            out = Vector4(static_cast<IColorTweenable*>(d.property_)->GetTweenColor().a, 0.f, 0.f,
                          0.f);
            return true;
        case Kind::CanvasAlpha:
            out =
                Vector4(static_cast<IAlphaTweenable*>(d.property_)->GetTweenAlpha(), 0.f, 0.f, 0.f);
            return true;
        case Kind::Volume:
            out = Vector4(static_cast<IVolumeTweenable*>(d.property_)->GetTweenVolume(), 0.f, 0.f,
                          0.f);
            return true;
        default:
            return false;
    }
}

bool TweenSystem::Write(TweenDescr& d, float ratio) {
    const uint32_t serial = d.serial_;
    const float e =
        d.ease_ == Ease::Curve && d.curve_ ? d.curve_->Evaluate(ratio) : d.easeFn_(ratio);
    // This form gives exactly `from` at 0 and exactly `to` at 1.
    const Vector4 v = d.from_ * (1.f - e) + d.to_ * e;
    // Meaningful for the transform kinds alone; the other cases cast property_ to the interface it
    // was stored as.
    auto* t = static_cast<Transform*>(d.property_);
    switch (d.kind_) {
        case Kind::Position:
            t->set_position(Vector3(v));
            break;
        case Kind::LocalPosition:
            t->set_localPosition(Vector3(v));
            break;
        case Kind::PositionAxis: {
            // Read afresh on each write, so the other two coordinates keep what other code or
            // other tweens gave them.
            Vector3 p = t->position();
            p[d.axis_] = v.x;
            t->set_position(p);
            break;
        }
        case Kind::LocalPositionAxis: {
            Vector3 p = t->localPosition();
            p[d.axis_] = v.x;
            t->set_localPosition(p);
            break;
        }
        case Kind::Rotation:
            // At the very end the requested angles are written, 10 rather than the equivalent 370
            // that Begin worked out.
            t->set_eulerAngles(e == 1.f ? d.eulerEnd_ : Vector3(v));
            break;
        case Kind::LocalRotation:
            t->set_localEulerAngles(e == 1.f ? d.eulerEnd_ : Vector3(v));
            break;
        case Kind::RotateAround:
            // The turn is applied on the left here and on the right in the local kind, so the axis
            // is the parent side's in one and the object's own in the other. Both start from the
            // stored rotation, so errors do not add up over frames.
            t->set_rotation(Quat::AngleAxis(v.x, d.rotateAxis_) * d.startRotation_);
            break;
        case Kind::RotateAroundLocal:
            t->set_localRotation(d.startRotation_ * Quat::AngleAxis(v.x, d.rotateAxis_));
            break;
        case Kind::Scale:
            t->set_localScale(Vector3(v));
            break;
        case Kind::AnchoredPosition:
            static_cast<IAnchoredPositionTweenable*>(d.property_)
                ->SetTweenAnchoredPosition(Vector2(v.x, v.y));
            break;
        case Kind::Color:
            static_cast<IColorTweenable*>(d.property_)->SetTweenColor(Color(v.x, v.y, v.z, v.w));
            break;
        case Kind::Alpha: {
            auto* c = static_cast<IColorTweenable*>(d.property_);
            // The current colour is fetched again so that changes to red, green and blue made
            // meanwhile survive.
            Color color = c->GetTweenColor();
            color.a = v.x;
            c->SetTweenColor(color);
            break;
        }
        case Kind::CanvasAlpha:
            static_cast<IAlphaTweenable*>(d.property_)->SetTweenAlpha(v.x);
            break;
        case Kind::Volume:
            static_cast<IVolumeTweenable*>(d.property_)->SetTweenVolume(v.x);
            break;
        default:
            break;
    }
    if (d.onUpdateFloat_) {
        d.onUpdateFloat_(IsScalar(d.kind_) ? v.x : e);
        // The callback may have ended this tween. The caller must then stop, and the vector
        // callback is skipped.
        if (!Same(d, serial)) return false;
    }
    if (d.onUpdateVector_) {
        d.onUpdateVector_(v);
        if (!Same(d, serial)) return false;
    }
    return true;
}

// --------------------------------------------------------------------------------- stopping

void TweenSystem::Kill(TweenDescr& d, bool unlink) {
    // Makes a second Kill harmless, and keeps a slot from entering ended_ twice, which would put
    // it on the free list twice.
    if (!d.alive_) return;
    d.alive_ = false;
    --aliveCount_;
    if (d.bound_ && unlink) Unlink(d);
    ended_.push_back(d.slot_);
    if (updating_ == 0) {
        // Nothing of this tween runs now: let its captures go at once.
        auto start = std::move(d.onStart_);
        auto complete = std::move(d.onComplete_);
        auto update = std::move(d.onUpdateFloat_);
        auto vector = std::move(d.onUpdateVector_);
        // A moved-from std::function has no specified content, so the fields are emptied
        // explicitly. The locals die on leaving this block, when the tween is fully marked as
        // ended and capture destructors may call back in.
        d.onStart_ = nullptr;
        d.onComplete_ = nullptr;
        d.onUpdateFloat_ = nullptr;
        d.onUpdateVector_ = nullptr;
    }
}

void TweenSystem::Link(TweenDescr& d) {
    // Creates an empty list for an owner's first tween. Appending at the tail keeps the list
    // oldest first.
    Owned& list = perObject_[Key(d.target_)];
    d.prevOwned_ = list.tail;
    d.nextOwned_ = TweenDescr::kNoSlot;
    if (list.tail != TweenDescr::kNoSlot)
        slots_[list.tail].nextOwned_ = d.slot_;
    else
        list.head = d.slot_;
    list.tail = d.slot_;
}

void TweenSystem::Unlink(TweenDescr& d) {
    auto it = perObject_.find(Key(d.target_));
    if (it == perObject_.end()) return;
    Owned& list = it->second;
    // One taken off its owner's list already is linked to nothing and heads nothing.
    if (d.prevOwned_ == TweenDescr::kNoSlot && list.head != d.slot_) return;
    // With slots 4, 7 and 9 linked, taking out 7 points 4 forward to 9 and 9 back to 4. At either
    // end the head or tail moves instead.
    if (d.prevOwned_ != TweenDescr::kNoSlot)
        slots_[d.prevOwned_].nextOwned_ = d.nextOwned_;
    else
        list.head = d.nextOwned_;
    if (d.nextOwned_ != TweenDescr::kNoSlot)
        slots_[d.nextOwned_].prevOwned_ = d.prevOwned_;
    else
        list.tail = d.prevOwned_;
    d.prevOwned_ = d.nextOwned_ = TweenDescr::kNoSlot;
    // An owner has an entry just while its list holds a tween; IsTweening relies on that.
    if (list.head == TweenDescr::kNoSlot) perObject_.erase(it);
}

// A copy, because cancelling unlinks each tween and would break a walk along the links themselves.
std::vector<uint32_t> TweenSystem::OwnedSlots(const GameObject* go) const {
    std::vector<uint32_t> out;
    if (!go) return out;
    auto it = perObject_.find(Key(go->id()));
    if (it == perObject_.end()) return out;
    for (uint32_t s = it->second.head; s != TweenDescr::kNoSlot; s = slots_[s].nextOwned_)
        out.push_back(s);
    return out;
}

// For work on the owner's tweens that runs no callback and leaves the list as it is.
template <typename F>
void TweenSystem::ForEachOwned(const GameObject* go, F&& f) {
    if (!go) return;
    auto it = perObject_.find(Key(go->id()));
    if (it == perObject_.end()) return;
    for (uint32_t s = it->second.head; s != TweenDescr::kNoSlot; s = slots_[s].nextOwned_)
        f(slots_[s]);
}

void TweenSystem::Recycle() {
    if (ended_.empty()) return;
    // Must come before the slots are freed: a slot still listed here and then reused would be
    // listed twice and stepped twice a frame.
    active_.erase(std::remove_if(active_.begin(), active_.end(),
                                 [this](uint32_t s) { return !slots_[s].alive_; }),
                  active_.end());
    // Destroyed after the slots are free again, in case a capture's destructor makes a tween.
    std::vector<std::function<void()>> calls;
    std::vector<std::function<void(float)>> updates;
    std::vector<std::function<void(const Vector4&)>> vectors;
    std::vector<uint32_t> ended;
    // Takes the list away so that tweens killed by capture destructors gather in a fresh ended_
    // and wait for the next Recycle.
    ended.swap(ended_);
    for (uint32_t s : ended) {
        TweenDescr& d = slots_[s];
        if (d.onStart_) calls.push_back(std::move(d.onStart_));
        if (d.onComplete_) calls.push_back(std::move(d.onComplete_));
        if (d.onUpdateFloat_) updates.push_back(std::move(d.onUpdateFloat_));
        if (d.onUpdateVector_) vectors.push_back(std::move(d.onUpdateVector_));
        d.onStart_ = nullptr;
        d.onComplete_ = nullptr;
        d.onUpdateFloat_ = nullptr;
        d.onUpdateVector_ = nullptr;
        d.curve_.reset();
        free_.push_back(s);
    }
}

void TweenSystem::CancelSlots(const std::vector<uint32_t>& slots, bool callOnComplete) {
    // Holds the completions outside the slots, so they stay valid however the slots change while
    // they run.
    std::vector<std::function<void()>> calls;
    for (uint32_t s : slots) {
        TweenDescr& d = slots_[s];
        if (!d.alive_) continue;
        // Taken before Kill, which empties the callbacks when no update is running.
        if (callOnComplete && d.onComplete_) {
            // During an update the callback may be the one running: copy it, don't take it.
            if (updating_ > 0)
                calls.push_back(d.onComplete_);
            else
                calls.push_back(std::move(d.onComplete_));
        }
        Kill(d);
    }
    // Runs after the whole batch is dead, so a completion sees none of it still running, and
    // tweens it starts are not caught by this cancel.
    for (auto& call : calls) call();
}

void TweenSystem::Cancel(uint64_t uniqueId, bool callOnComplete) {
    if (TweenDescr* d = Find(uniqueId)) CancelSlots({d->slot_}, callOnComplete);
}

void TweenSystem::Cancel(const GameObject* go, bool callOnComplete) {
    if (!IsTweening(go)) return;
    CancelSlots(OwnedSlots(go), callOnComplete);
}

void TweenSystem::Cancel(const GameObject* go, uint64_t uniqueId, bool callOnComplete) {
    TweenDescr* d = Find(uniqueId);
    if (!d) return;
    // A tween bound to an object is cancelled just through that object; an unbound one is
    // cancelled whatever `go` is.
    if (d->bound_ && (!go || d->target_ != go->id())) return;
    CancelSlots({d->slot_}, callOnComplete);
}

void TweenSystem::CancelAll(bool callOnComplete) {
    // A snapshot, since capture destructors and completions may make tweens and so grow active_.
    std::vector<uint32_t> slots;
    for (uint32_t s : active_)
        if (slots_[s].alive_) slots.push_back(s);
    CancelSlots(slots, callOnComplete);
}

void TweenSystem::OnGameObjectDestroyed(GameObject* go) {
    auto it = perObject_.find(Key(go->id()));
    if (it == perObject_.end()) return;
    // Unlinked all at once and taken first: letting a tween's captures go may run code that
    // makes or ends tweens, and destroys objects (which comes back here).
    std::vector<uint32_t> nested;
    // The outermost call reuses one buffer to save allocations. A nested call gets its own,
    // because the outer loop is still walking the shared one.
    std::vector<uint32_t>& owned = destroying_++ == 0 ? destroyScratch_ : nested;
    owned.clear();
    for (uint32_t s = it->second.head; s != TweenDescr::kNoSlot;) {
        TweenDescr& d = slots_[s];
        owned.push_back(s);
        // The next link is read before it is cleared on the line below.
        s = d.nextOwned_;
        d.prevOwned_ = d.nextOwned_ = TweenDescr::kNoSlot;
    }
    perObject_.erase(it);
    // The list is gone by now, so Kill is told not to unlink. Tweens that nested code has already
    // ended are passed over by its alive test.
    for (uint32_t s : owned) Kill(slots_[s], false);
    --destroying_;
}

// ---------------------------------------------------------------------------------- queries

bool TweenSystem::IsTweening(const GameObject* go) const {
    return go && perObject_.count(Key(go->id())) > 0;
}

TweenDescr* TweenSystem::Find(uint64_t uniqueId) {
    // The low half of the id is the slot and the high half the serial: 0x0000000300000005 means
    // slot 5, serial 3. It matches just while that very tween is alive.
    const uint32_t slot = static_cast<uint32_t>(uniqueId & 0xffffffffu);
    const uint32_t serial = static_cast<uint32_t>(uniqueId >> 32);
    if (serial == 0 || slot >= slots_.size()) return nullptr;
    TweenDescr& d = slots_[slot];
    return Same(d, serial) ? &d : nullptr;
}

const TweenDescr* TweenSystem::Find(uint64_t uniqueId) const {
    return const_cast<TweenSystem*>(this)->Find(uniqueId);
}

void TweenSystem::Pause(const GameObject* go) {
    ForEachOwned(go, [](TweenDescr& d) { d.Pause(); });
}

void TweenSystem::Resume(const GameObject* go) {
    ForEachOwned(go, [](TweenDescr& d) { d.Resume(); });
}

void TweenSystem::PauseAll() {
    // Dead tweens stay listed until the next Recycle, hence the alive test.
    for (uint32_t s : active_)
        if (slots_[s].alive_) slots_[s].Pause();
}

void TweenSystem::ResumeAll() {
    for (uint32_t s : active_)
        if (slots_[s].alive_) slots_[s].Resume();
}

}  // namespace engine
