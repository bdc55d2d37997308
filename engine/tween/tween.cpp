/*
 * Holds the options of a single tween and the free functions through which game code starts and
 * controls tweens. A starting call packs its end value into a Vector4, names a Kind and hands both
 * to the current world's TweenSystem, which returns a descriptor; the setters then change that
 * descriptor in place and return it for chaining. No frame stepping happens here: the setters only
 * leave state for the system to read. Without a current world, starting a tween logs an error and
 * yields the inert descriptor, while cancelling, pausing and querying quietly do nothing or report
 * none.
 */
#include "engine/tween/tween.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tween/tween_system.h"

namespace engine {

// ------------------------------------------------------------------------------- TweenDescr

void TweenDescr::Reset() {
    // slot_ and serial_ are the two fields not reset. Together they form uniqueId(), and a serial
    // put back to its initial value could let an old id match a later tween in the same slot.
    prevOwned_ = kNoSlot;
    nextOwned_ = kNoSlot;
    alive_ = false;
    bound_ = false;
    started_ = false;
    fromSet_ = false;
    ignoreTimeScale_ = false;
    onCompleteOnRepeat_ = false;
    kind_ = Kind::None;
    axis_ = 0;
    loopType_ = LoopType::Once;
    ease_ = Ease::Linear;
    easeFn_ = EaseFunctionOf(Ease::Linear);
    loopsLeft_ = 1;
    time_ = 0;
    passed_ = 0;
    delay_ = 0;
    direction_ = 1;
    directionBeforePause_ = 1;
    skipFrame_ = -1;
    target_ = {};
    component_ = {};
    property_ = nullptr;
    from_ = Vector4(0.f);
    to_ = Vector4(0.f);
    rotateAxis_ = Vector3(0.f);
    eulerEnd_ = Vector3(0.f);
    startRotation_ = Quaternion(1, 0, 0, 0);
    curve_.reset();
    // Clearing the callbacks also destroys what they captured, so a reset descriptor holds on to
    // nothing of its last user.
    onStart_ = nullptr;
    onComplete_ = nullptr;
    onUpdateFloat_ = nullptr;
    onUpdateVector_ = nullptr;
}

TweenDescr& TweenDescr::SetDelay(float seconds) {
    // Once the tween has started its delay is over, so a later call is ignored. A negative delay
    // counts as 0.
    if (!started_) delay_ = std::max(0.f, seconds);
    return *this;
}

TweenDescr& TweenDescr::SetEase(Ease ease) {
    ease_ = ease;
    // Changes together with ease_: one is what ease() reports, the other the function resolved for
    // it. A curve set earlier stays in curve_, so ease_ has to be checked before that curve is
    // used.
    easeFn_ = EaseFunctionOf(ease);
    return *this;
}

TweenDescr& TweenDescr::SetEase(const AnimationCurve& curve) {
    // The tween owns a copy, so the caller's curve may change or go away while the tween runs.
    curve_ = std::make_unique<AnimationCurve>(curve);
    ease_ = Ease::Curve;
    // This resolves to Linear, so easeFn_ alone does not give the curve's shape; Ease::Curve in
    // ease_ is the sign to evaluate curve_.
    easeFn_ = EaseFunctionOf(Ease::Curve);
    return *this;
}

TweenDescr& TweenDescr::SetIgnoreTimeScale(bool ignore) {
    ignoreTimeScale_ = ignore;
    return *this;
}

namespace {
// Folds counts into the two forms loopsLeft_ uses: -5 becomes -1 (for ever), 0 becomes 1, and 3
// stays 3.
int Loops(int count) {
    return count < 0 ? -1 : std::max(count, 1);
}
}  // namespace

TweenDescr& TweenDescr::SetLoopCount(int count) {
    loopsLeft_ = Loops(count);
    // Once cannot describe several plays, so it turns into Clamp. A ping-pong keeps its type, but
    // the count then means single ways: 3 plays there, back and there again, where
    // SetLoopPingPong(3) stores 6.
    if (loopType_ == LoopType::Once && loopsLeft_ != 1) loopType_ = LoopType::Clamp;
    return *this;
}

TweenDescr& TweenDescr::SetLoopClamp(int count) {
    loopType_ = LoopType::Clamp;
    loopsLeft_ = Loops(count);
    return *this;
}

TweenDescr& TweenDescr::SetLoopPingPong(int count) {
    loopType_ = LoopType::PingPong;
    // Each way is one loop, so 2 round trips are stored as 4. The for-ever mark must stay -1 and
    // is not doubled.
    loopsLeft_ = count < 0 ? -1 : 2 * std::max(count, 1);
    return *this;
}

TweenDescr& TweenDescr::SetLoopOnce() {
    loopType_ = LoopType::Once;
    loopsLeft_ = 1;
    return *this;
}

TweenDescr& TweenDescr::SetOnCompleteOnRepeat(bool value) {
    onCompleteOnRepeat_ = value;
    return *this;
}

TweenDescr& TweenDescr::SetFrom(float from) {
    // A scalar lives in x; the other components keep their values. fromSet_ records that the start
    // was given.
    from_.x = from;
    fromSet_ = true;
    return *this;
}
TweenDescr& TweenDescr::SetFrom(const Vector2& from) {
    from_.x = from.x;
    from_.y = from.y;
    fromSet_ = true;
    return *this;
}
TweenDescr& TweenDescr::SetFrom(const Vector3& from) {
    // w is carried over, so on a four-component tween this replaces the first three only.
    from_ = Vector4(from, from_.w);
    fromSet_ = true;
    return *this;
}
TweenDescr& TweenDescr::SetFrom(const Color& from) {
    from_ = Vector4(from.r, from.g, from.b, from.a);
    fromSet_ = true;
    return *this;
}

TweenDescr& TweenDescr::SetTo(float to) {
    // There is no check of started_, so the end value can also be changed while the tween runs.
    to_.x = to;
    return *this;
}
TweenDescr& TweenDescr::SetTo(const Vector2& to) {
    to_.x = to.x;
    to_.y = to.y;
    return *this;
}
TweenDescr& TweenDescr::SetTo(const Vector3& to) {
    to_ = Vector4(to, to_.w);
    // The angles are also kept as given for rotations; the other SetTo overloads leave eulerEnd_
    // as it was.
    eulerEnd_ = to;
    return *this;
}
TweenDescr& TweenDescr::SetTo(const Color& to) {
    to_ = Vector4(to.r, to.g, to.b, to.a);
    return *this;
}

TweenDescr& TweenDescr::SetOnStart(std::function<void()> fn) {
    onStart_ = std::move(fn);
    return *this;
}

TweenDescr& TweenDescr::SetOnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
}

TweenDescr& TweenDescr::SetOnUpdate(std::function<void(float)> fn) {
    // Kept apart from the vector callback, so a tween can hold one of each. The Vector2, Vector3
    // and Color overloads share a slot and replace one another.
    onUpdateFloat_ = std::move(fn);
    return *this;
}

TweenDescr& TweenDescr::SetOnUpdate(std::function<void(Vector2)> fn) {
    // An empty function must be tested before wrapping: the lambda around it would look callable,
    // and calling it would throw std::bad_function_call.
    if (fn)
        onUpdateVector_ = [fn = std::move(fn)](const Vector4& v) { fn(Vector2(v.x, v.y)); };
    else
        onUpdateVector_ = nullptr;
    return *this;
}

TweenDescr& TweenDescr::SetOnUpdate(std::function<void(Vector3)> fn) {
    if (fn)
        onUpdateVector_ = [fn = std::move(fn)](const Vector4& v) { fn(Vector3(v.x, v.y, v.z)); };
    else
        onUpdateVector_ = nullptr;
    return *this;
}

TweenDescr& TweenDescr::SetOnUpdate(std::function<void(Color)> fn) {
    if (fn)
        onUpdateVector_ = [fn = std::move(fn)](const Vector4& v) { fn(Color(v.x, v.y, v.z, v.w)); };
    else
        onUpdateVector_ = nullptr;
    return *this;
}

TweenDescr& TweenDescr::SetTime(float seconds) {
    seconds = std::max(0.f, seconds);
    // Must run before time_ is overwritten, as it needs the old duration: 0.5 s passed of 2 s
    // becomes 1 s of 4 s, still a quarter. An old duration of 0 has no fraction to keep, so
    // passed_ restarts at 0.
    passed_ = time_ > 0.f ? passed_ * (double(seconds) / time_) : 0.0;
    time_ = seconds;
    return *this;
}

TweenDescr& TweenDescr::SetPassed(float seconds) {
    // The limit is the current duration, so in a chain SetTime belongs first; called afterwards,
    // it would rescale the value set here.
    passed_ = std::clamp(seconds, 0.f, time_);
    return *this;
}

void TweenDescr::Pause() {
    // A second Pause must not get past this line: it would save 0 as the direction to return to,
    // and Resume could no longer set the tween moving.
    if (direction_ == 0.f) return;
    directionBeforePause_ = direction_;
    direction_ = 0.f;
}

void TweenDescr::Resume() {
    // Restores -1 for a ping-pong paused on its way back. A tween that is not paused keeps its
    // direction.
    if (direction_ == 0.f) direction_ = directionBeforePause_;
}

GameObject* TweenDescr::target() const {
    // A stand-alone tween has no owner to resolve. For a bound one the id is resolved on each call
    // rather than a pointer kept, which could dangle after the object is destroyed.
    if (!bound_) return nullptr;
    return static_cast<GameObject*>(Object::Resolve(target_));
}

// ----------------------------------------------------------------------------------- Tween::

namespace Tween {
namespace {

using Kind = TweenDescr::Kind;

TweenSystem* System() {
    // Looked up on each call and not cached, so calls follow whichever world is current. Callers
    // must handle nullptr.
    World* w = World::Current();
    return w ? &w->GetSystem<TweenSystem>() : nullptr;
}

TweenDescr& NoWorld() {
    // Returns a descriptor even on failure, because callers chain setters on the reference
    // straight away.
    Log::Error("Tween: no world is running");
    return TweenSystem::Inert();
}

// These overloads put each value type into the one form the system takes, from x onwards, with
// unused components at 0.
Vector4 V(float x) {
    return {x, 0.f, 0.f, 0.f};
}
Vector4 V(const Vector2& v) {
    return {v.x, v.y, 0.f, 0.f};
}
Vector4 V(const Vector3& v) {
    return {v.x, v.y, v.z, 0.f};
}
// The type is written engine::Color because the function Tween::Color hides the plain name inside
// this namespace.
Vector4 V(const engine::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// axis matters to the single-coordinate kinds and around to the two RotateAround kinds; the other
// callers leave the defaults.
TweenDescr& Transformed(Kind kind, GameObject* go, const Vector4& to, float time, int axis = 0,
                        const Vector3& around = Vec3::up) {
    TweenSystem* s = System();
    return s ? s->TransformTween(kind, go, to, time, axis, around) : NoWorld();
}

TweenDescr& Valued(Kind kind, GameObject* go, const Vector4& from, const Vector4& to, float time) {
    TweenSystem* s = System();
    return s ? s->ValueTween(kind, go, from, to, time) : NoWorld();
}

TweenDescr& Property(Kind kind, GameObject* go, const Vector4& to, float time) {
    TweenSystem* s = System();
    return s ? s->PropertyTween(kind, go, to, time) : NoWorld();
}

}  // namespace

TweenDescr& Move(GameObject* go, const Vector3& to, float time) {
    return Transformed(Kind::Position, go, V(to), time);
}
TweenDescr& MoveLocal(GameObject* go, const Vector3& to, float time) {
    return Transformed(Kind::LocalPosition, go, V(to), time);
}
TweenDescr& MoveX(GameObject* go, float to, float time) {
    // The target goes in x whichever coordinate moves, and the last argument picks it: MoveZ to 5
    // passes (5, 0, 0, 0) with axis 2.
    return Transformed(Kind::PositionAxis, go, V(to), time, 0);
}
TweenDescr& MoveY(GameObject* go, float to, float time) {
    return Transformed(Kind::PositionAxis, go, V(to), time, 1);
}
TweenDescr& MoveZ(GameObject* go, float to, float time) {
    return Transformed(Kind::PositionAxis, go, V(to), time, 2);
}
TweenDescr& MoveLocalX(GameObject* go, float to, float time) {
    return Transformed(Kind::LocalPositionAxis, go, V(to), time, 0);
}
TweenDescr& MoveLocalY(GameObject* go, float to, float time) {
    return Transformed(Kind::LocalPositionAxis, go, V(to), time, 1);
}
TweenDescr& MoveLocalZ(GameObject* go, float to, float time) {
    return Transformed(Kind::LocalPositionAxis, go, V(to), time, 2);
}
TweenDescr& Rotate(GameObject* go, const Vector3& eulerTo, float time) {
    return Transformed(Kind::Rotation, go, V(eulerTo), time);
}
TweenDescr& RotateLocal(GameObject* go, const Vector3& eulerTo, float time) {
    return Transformed(Kind::LocalRotation, go, V(eulerTo), time);
}
TweenDescr& RotateAround(GameObject* go, const Vector3& axis, float degrees, float time) {
    // The angle travels as a plain number in x, apart from the axis, so 720 degrees remains two
    // full turns instead of collapsing into an end orientation equal to the start.
    return Transformed(Kind::RotateAround, go, V(degrees), time, 0, axis);
}
TweenDescr& RotateAroundLocal(GameObject* go, const Vector3& axis, float degrees, float time) {
    return Transformed(Kind::RotateAroundLocal, go, V(degrees), time, 0, axis);
}
TweenDescr& Scale(GameObject* go, const Vector3& to, float time) {
    return Transformed(Kind::Scale, go, V(to), time);
}
TweenDescr& AnchoredPosition(GameObject* go, const Vector2& to, float time) {
    return Transformed(Kind::AnchoredPosition, go, V(to), time);
}

TweenDescr& Value(GameObject* go, float from, float to, float time) {
    // Value tweens pass their start explicitly, since there is no property to read it from.
    return Valued(Kind::Value1, go, V(from), V(to), time);
}
TweenDescr& Value(GameObject* go, const Vector2& from, const Vector2& to, float time) {
    return Valued(Kind::Value2, go, V(from), V(to), time);
}
TweenDescr& Value(GameObject* go, const Vector3& from, const Vector3& to, float time) {
    return Valued(Kind::Value3, go, V(from), V(to), time);
}
TweenDescr& Value(GameObject* go, const engine::Color& from, const engine::Color& to, float time) {
    return Valued(Kind::Value4, go, V(from), V(to), time);
}

TweenDescr& Color(GameObject* go, const engine::Color& to, float time) {
    return Property(Kind::Color, go, V(to), time);
}
TweenDescr& Alpha(GameObject* go, float to, float time) {
    return Property(Kind::Alpha, go, V(to), time);
}
TweenDescr& CanvasAlpha(GameObject* go, float to, float time) {
    return Property(Kind::CanvasAlpha, go, V(to), time);
}
TweenDescr& Volume(GameObject* go, float to, float time) {
    return Property(Kind::Volume, go, V(to), time);
}

TweenDescr& DelayedCall(GameObject* owner, float delay, std::function<void()> fn) {
    TweenSystem* s = System();
    // With no world, fn is dropped along with the call and does not run.
    return s ? s->DelayedCall(owner, delay, std::move(fn)) : NoWorld();
}
TweenDescr& DelayedCall(float delay, std::function<void()> fn) {
    return DelayedCall(nullptr, delay, std::move(fn));
}

void Cancel(GameObject* go, bool callOnComplete) {
    // No error is logged without a world: there are no tweens to cancel, so the request is already
    // met.
    if (TweenSystem* s = System()) s->Cancel(go, callOnComplete);
}
void Cancel(uint64_t uniqueId, bool callOnComplete) {
    if (TweenSystem* s = System()) s->Cancel(uniqueId, callOnComplete);
}
void Cancel(GameObject* go, uint64_t uniqueId, bool callOnComplete) {
    if (TweenSystem* s = System()) s->Cancel(go, uniqueId, callOnComplete);
}
void CancelAll(bool callOnComplete) {
    if (TweenSystem* s = System()) s->CancelAll(callOnComplete);
}

bool IsTweening(GameObject* go) {
    TweenSystem* s = System();
    return s && s->IsTweening(go);
}
bool IsTweening(uint64_t uniqueId) {
    TweenSystem* s = System();
    return s && s->IsTweening(uniqueId);
}
TweenDescr* Descr(uint64_t uniqueId) {
    TweenSystem* s = System();
    return s ? s->Find(uniqueId) : nullptr;
}

void Pause(uint64_t uniqueId) {
    // Going through Descr makes an id whose tween is gone a harmless no-op, even if its slot has
    // been reused.
    if (TweenDescr* d = Descr(uniqueId)) d->Pause();
}
void Resume(uint64_t uniqueId) {
    if (TweenDescr* d = Descr(uniqueId)) d->Resume();
}
void Pause(GameObject* go) {
    if (TweenSystem* s = System()) s->Pause(go);
}
void Resume(GameObject* go) {
    if (TweenSystem* s = System()) s->Resume(go);
}
void PauseAll() {
    if (TweenSystem* s = System()) s->PauseAll();
}
void ResumeAll() {
    if (TweenSystem* s = System()) s->ResumeAll();
}

int ActiveCount() {
    TweenSystem* s = System();
    return s ? s->ActiveCount() : 0;
}

}  // namespace Tween

}  // namespace engine
