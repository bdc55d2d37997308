#pragma once
// Tweens: a property of an object (or a plain value) driven from where it is to where it should
// be over a time, with an ease, and delayed calls, on one per-world system.
//
//   Tween::MoveLocal(hand, target, 0.4f).SetEase(Ease::OutQuad).SetOnComplete([] { ... });
//   uint64_t id = Tween::Value(go, 0.f, 1.f, 0.85f)
//                     .SetIgnoreTimeScale(true)
//                     .SetOnUpdate([label](float v) { ... })
//                     .uniqueId();
//   Tween::Cancel(id);                  // stops where it is; the end value is never written
//
// Rules the game relies on:
// - Tweens run in the world's AfterUpdate phase, after timed routines, on game time (scaled) or,
//   with SetIgnoreTimeScale(true), on unscaled time. The time of the frame a tween is made in
//   does not count towards it: a 1 s tween made at any point of a frame ends in the first update
//   at least 1 s later. A zero-length tween ends in the next update, never inside the call
//   that made it.
// - The delay counts first; when it runs out the tween reads its start value (position, colour...)
//   and on-start runs. From then on every update writes the value and runs on-update; the last
//   update writes exactly the end value.
// - A tween on an object (every tween but a stand-alone DelayedCall or a Value tween made without
//   an object) belongs to it: it counts in IsTweening(object), goes with Cancel(object), and is
//   dropped silently, without completion, once the object is destroyed. A stand-alone delayed
//   call runs whatever becomes of other objects; a callback that captured Ref<> handles checks
//   them itself.
// - A unique id names one tween: a slot and a serial, so an old id never reaches a later tween
//   that reuses the slot. Cancel stops a tween where it is, running its completion only when
//   asked to; cancelling a finished tween does nothing.
// - Callbacks may start, cancel, pause or retime any tween, their own included. A tween started
//   inside another tween's callback first updates in the next frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/math/animation_curve.h"
#include "engine/math/math.h"
#include "engine/tween/ease.h"
#include "engine/tween/tweenable.h"

namespace engine {

class GameObject;
class TweenSystem;

namespace detail {
// The parameter type of a one-argument callable (lambda, functor or function pointer).
template <typename F>
struct CallArg : CallArg<decltype(&F::operator())> {};
template <typename C, typename R, typename A>
struct CallArg<R (C::*)(A) const> {
    using type = std::decay_t<A>;
};
template <typename C, typename R, typename A>
struct CallArg<R (C::*)(A)> {
    using type = std::decay_t<A>;
};
template <typename R, typename A>
struct CallArg<R (*)(A)> {
    using type = std::decay_t<A>;
};
}  // namespace detail

enum class LoopType { Once, Clamp, PingPong };

// A running tween. Setters return the tween so options chain. A reference stays usable while the
// tween runs; once it is gone the slot may serve a later tween, so code that keeps a tween
// keeps its uniqueId() and asks Tween::Descr(id).
class TweenDescr {
public:
    TweenDescr() = default;
    TweenDescr(const TweenDescr&) = delete;
    TweenDescr& operator=(const TweenDescr&) = delete;

    // What the tween writes to.
    enum class Kind : uint8_t {
        None,  // nothing: delayed calls, and tweens whose target had nothing to tween
        Value1,
        Value2,
        Value3,
        Value4,
        Position,
        LocalPosition,
        PositionAxis,
        LocalPositionAxis,
        Rotation,
        LocalRotation,
        RotateAround,
        RotateAroundLocal,
        Scale,
        AnchoredPosition,
        Color,
        Alpha,
        CanvasAlpha,
        Volume,
    };

    uint64_t uniqueId() const { return (uint64_t(serial_) << 32) | slot_; }

    // Seconds before the tween starts (reads its start value, runs on-start).
    TweenDescr& SetDelay(float seconds);
    TweenDescr& SetEase(Ease ease);
    // Eases with the curve over time 0 to 1 (Ease::Curve).
    TweenDescr& SetEase(const AnimationCurve& curve);
    TweenDescr& SetIgnoreTimeScale(bool ignore);

    // Plays `count` times in all (-1: for ever), each time from the start, or each way of a
    // ping-pong as one.
    TweenDescr& SetLoopCount(int count);
    TweenDescr& SetRepeat(int count) { return SetLoopCount(count); }
    TweenDescr& SetLoopClamp(int count = -1);
    // There and back `count` times (-1: for ever); each way counts as one loop for on-complete.
    TweenDescr& SetLoopPingPong(int count = -1);
    TweenDescr& SetLoopOnce();
    // Runs on-complete at the end of every loop too, not only at the end of the last.
    TweenDescr& SetOnCompleteOnRepeat(bool value);

    // Replaces the start value, which the tween then no longer reads from its target.
    TweenDescr& SetFrom(float from);
    TweenDescr& SetFrom(const Vector2& from);
    TweenDescr& SetFrom(const Vector3& from);
    TweenDescr& SetFrom(const Color& from);
    TweenDescr& SetTo(float to);
    TweenDescr& SetTo(const Vector2& to);
    TweenDescr& SetTo(const Vector3& to);
    TweenDescr& SetTo(const Color& to);

    TweenDescr& SetOnStart(std::function<void()> fn);
    TweenDescr& SetOnComplete(std::function<void()> fn);
    // On-update receives the value written this update. A float callback on a tween of a
    // vector, colour or rotation, or on a delayed call, receives the eased fraction instead.
    TweenDescr& SetOnUpdate(std::function<void(float)> fn);
    TweenDescr& SetOnUpdate(std::function<void(Vector2)> fn);
    TweenDescr& SetOnUpdate(std::function<void(Vector3)> fn);
    TweenDescr& SetOnUpdate(std::function<void(Color)> fn);
    // Lambdas go by their parameter type.
    template <typename F, typename = std::enable_if_t<
                              !std::is_same_v<std::decay_t<F>, std::function<void(float)>> &&
                              !std::is_same_v<std::decay_t<F>, std::function<void(Vector2)>> &&
                              !std::is_same_v<std::decay_t<F>, std::function<void(Vector3)>> &&
                              !std::is_same_v<std::decay_t<F>, std::function<void(Color)>>>>
    TweenDescr& SetOnUpdate(F&& fn) {
        using A = typename detail::CallArg<std::decay_t<F>>::type;
        static_assert(std::is_same_v<A, float> || std::is_same_v<A, Vector2> ||
                          std::is_same_v<A, Vector3> || std::is_same_v<A, Color>,
                      "on-update takes a float, Vector2, Vector3 or Color");
        return SetOnUpdate(std::function<void(A)>(std::forward<F>(fn)));
    }

    // Makes `seconds` the duration; the time already passed is scaled with it, so the fraction
    // done stays where it was.
    TweenDescr& SetTime(float seconds);
    TweenDescr& SetPassed(float seconds);

    // Stops progress (the delay too), keeping the direction for Resume.
    void Pause();
    void Resume();
    bool IsPaused() const { return direction_ == 0.f; }

    float time() const { return time_; }
    float passed() const { return static_cast<float>(passed_); }
    // The delay still to run.
    float delay() const { return static_cast<float>(delay_); }
    // 1 forwards, -1 on the way back of a ping-pong, 0 while paused.
    float direction() const { return direction_; }
    Ease ease() const { return ease_; }
    LoopType loopType() const { return loopType_; }
    // Loops still to play, this one included; -1 for ever.
    int loopCount() const { return loopsLeft_; }
    bool ignoreTimeScale() const { return ignoreTimeScale_; }
    bool onCompleteOnRepeat() const { return onCompleteOnRepeat_; }
    bool hasStarted() const { return started_; }
    Kind kind() const { return kind_; }
    // The object the tween belongs to; nullptr for a stand-alone tween or once it was destroyed.
    GameObject* target() const;
    // Whether this descriptor still holds a running tween.
    bool isRunning() const { return alive_; }

    // The callbacks themselves, so a caller can chain onto one or take it out.
    std::function<void()>& onComplete() { return onComplete_; }
    std::function<void()>& onStart() { return onStart_; }

private:
    friend class TweenSystem;
    static constexpr uint32_t kNoSlot = ~uint32_t(0);

    void Reset();

    uint32_t slot_ = 0;
    // The owner's tweens in the order they were made, linked through their slots.
    uint32_t prevOwned_ = kNoSlot;
    uint32_t nextOwned_ = kNoSlot;
    uint32_t serial_ = 0;
    bool alive_ = false;
    bool bound_ = false;
    bool started_ = false;
    bool fromSet_ = false;
    bool ignoreTimeScale_ = false;
    bool onCompleteOnRepeat_ = false;
    Kind kind_ = Kind::None;
    uint8_t axis_ = 0;  // the coordinate of a single-axis move
    LoopType loopType_ = LoopType::Once;
    Ease ease_ = Ease::Linear;
    EaseFunction easeFn_ = nullptr;
    int loopsLeft_ = 1;
    float time_ = 0;
    // Sums of many frame times: kept in double so that 51 frames of 1/60 s make 0.85 s.
    double passed_ = 0;
    double delay_ = 0;
    float direction_ = 1;
    float directionBeforePause_ = 1;
    long skipFrame_ = -1;       // the frame the tween was made in, whose time does not count
    ObjectId target_;           // the owning object
    ObjectId component_;        // the component written to, where there is one
    void* property_ = nullptr;  // that component as the interface the kind writes through
    Vector4 from_{0.f};
    Vector4 to_{0.f};
    Vector3 rotateAxis_{0.f};
    Vector3 eulerEnd_{0.f};
    Quaternion startRotation_{1, 0, 0, 0};
    std::unique_ptr<AnimationCurve> curve_;
    std::function<void()> onStart_;
    std::function<void()> onComplete_;
    std::function<void(float)> onUpdateFloat_;
    std::function<void(const Vector4&)> onUpdateVector_;
};

namespace Tween {

// World position, local position, one coordinate of either.
TweenDescr& Move(GameObject* go, const Vector3& to, float time);
TweenDescr& MoveLocal(GameObject* go, const Vector3& to, float time);
TweenDescr& MoveX(GameObject* go, float to, float time);
TweenDescr& MoveY(GameObject* go, float to, float time);
TweenDescr& MoveZ(GameObject* go, float to, float time);
TweenDescr& MoveLocalX(GameObject* go, float to, float time);
TweenDescr& MoveLocalY(GameObject* go, float to, float time);
TweenDescr& MoveLocalZ(GameObject* go, float to, float time);
// Euler angles in degrees, each turning the short way from where it starts.
TweenDescr& Rotate(GameObject* go, const Vector3& eulerTo, float time);
TweenDescr& RotateLocal(GameObject* go, const Vector3& eulerTo, float time);
// Turns `degrees` (any amount, whole turns included) about a world axis, or about an axis of
// the object's own frame, through the object's pivot.
TweenDescr& RotateAround(GameObject* go, const Vector3& axis, float degrees, float time);
TweenDescr& RotateAroundLocal(GameObject* go, const Vector3& axis, float degrees, float time);
TweenDescr& Scale(GameObject* go, const Vector3& to, float time);
// The anchored position of an interface object's RectTransform.
TweenDescr& AnchoredPosition(GameObject* go, const Vector2& to, float time);

// A value handed to on-update; `go` (may be nullptr for a stand-alone tween) only owns it.
TweenDescr& Value(GameObject* go, float from, float to, float time);
TweenDescr& Value(GameObject* go, const Vector2& from, const Vector2& to, float time);
TweenDescr& Value(GameObject* go, const Vector3& from, const Vector3& to, float time);
TweenDescr& Value(GameObject* go, const engine::Color& from, const engine::Color& to, float time);

// Through the first component of the object with the matching interface (tweenable.h). When
// the object has none, an error is logged and the tween only runs its time and completes.
TweenDescr& Color(GameObject* go, const engine::Color& to, float time);
TweenDescr& Alpha(GameObject* go, float to, float time);  // the colour's alpha, channels kept
TweenDescr& CanvasAlpha(GameObject* go, float to, float time);
TweenDescr& Volume(GameObject* go, float to, float time);

// Runs `fn` after `delay` seconds, as the completion of a tween that writes nothing. Bound to
// `owner`: dies with it and counts in IsTweening(owner). Without an owner it stands alone.
TweenDescr& DelayedCall(GameObject* owner, float delay, std::function<void()> fn);
TweenDescr& DelayedCall(float delay, std::function<void()> fn);

// Every tween of the object.
void Cancel(GameObject* go, bool callOnComplete = false);
void Cancel(uint64_t uniqueId, bool callOnComplete = false);
// The tween with that id when it belongs to `go` or stands alone.
void Cancel(GameObject* go, uint64_t uniqueId, bool callOnComplete = false);
void CancelAll(bool callOnComplete = false);

bool IsTweening(GameObject* go);
bool IsTweening(uint64_t uniqueId);
// nullptr once that tween is gone.
TweenDescr* Descr(uint64_t uniqueId);

void Pause(uint64_t uniqueId);
void Resume(uint64_t uniqueId);
void Pause(GameObject* go);
void Resume(GameObject* go);
void PauseAll();
void ResumeAll();

int ActiveCount();

}  // namespace Tween

}  // namespace engine
