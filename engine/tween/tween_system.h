#pragma once
// The world's tweens: slot storage, the per-frame update and the bookkeeping behind the Tween::
// functions (tween.h), which reach the current world's system. Game code uses those; tests and
// tools may talk to the system directly.
//
// Slots live in a deque, so a TweenDescr& stays put while others are made. A tween that ends
// during the update keeps its slot (and its callbacks, which may be running) until the update
// is over; only then can the slot serve a new tween, under a new serial.
//
// Each object's tweens are linked through their slots in the order they were made, so what
// is done to one object's tweens (cancel, pause, resume, its destruction) costs their count,
// whatever the number of other tweens.
#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/world.h"
#include "engine/tween/tween.h"

namespace engine {

class TweenSystem final : public WorldSystem {
public:
    using Kind = TweenDescr::Kind;

    TweenSystem();
    ~TweenSystem() override;

    // After timed routines (priority 0) in the same phase.
    int Priority() const override { return 10; }
    void OnPhase(Phase phase) override;
    void OnGameObjectDestroyed(GameObject* go) override;

    // Advances every tween by one frame: `deltaTime` for scaled tweens, `unscaledDeltaTime` for
    // those that ignore the time scale. Tweens made in frame `frame` do not count its time.
    void Update(double deltaTime, double unscaledDeltaTime, long frame);

    // Position, rotation, scale or anchored position of `go`'s transform. `axis` picks the
    // coordinate of the single-axis kinds; `around` is the axis of the RotateAround kinds.
    TweenDescr& TransformTween(Kind kind, GameObject* go, const Vector4& to, float time,
                               int axis = 0, const Vector3& around = Vec3::up);
    // A value for on-update only (Value1 to Value4); `go` may be nullptr.
    TweenDescr& ValueTween(Kind kind, GameObject* go, const Vector4& from, const Vector4& to,
                           float time);
    // Colour, alpha, canvas alpha or volume, through the interfaces of tweenable.h.
    TweenDescr& PropertyTween(Kind kind, GameObject* go, const Vector4& to, float time);
    TweenDescr& DelayedCall(GameObject* owner, float delay, std::function<void()> fn);

    void Cancel(uint64_t uniqueId, bool callOnComplete);
    void Cancel(const GameObject* go, bool callOnComplete);
    void Cancel(const GameObject* go, uint64_t uniqueId, bool callOnComplete);
    void CancelAll(bool callOnComplete);

    bool IsTweening(const GameObject* go) const;
    bool IsTweening(uint64_t uniqueId) const { return Find(uniqueId) != nullptr; }
    TweenDescr* Find(uint64_t uniqueId);
    const TweenDescr* Find(uint64_t uniqueId) const;

    void Pause(const GameObject* go);
    void Resume(const GameObject* go);
    void PauseAll();
    void ResumeAll();

    int ActiveCount() const { return aliveCount_; }

    // Handed out when there is no world to run a tween in: accepts every setting, never runs.
    static TweenDescr& Inert();

private:
    TweenDescr& Allocate(Kind kind, GameObject* owner, float time);
    // Takes a missing target's place: logs `message` and runs only the time.
    TweenDescr& Placeholder(GameObject* owner, float time, const char* what, const char* message);
    void Step(TweenDescr& d, double dt);
    void Begin(TweenDescr& d);
    // Writes the value at `ratio` and runs on-update; false when that ended the tween.
    bool Write(TweenDescr& d, float ratio);
    bool ReadTarget(TweenDescr& d, Vector4& out);
    // Ends a tween without any callback. Its callbacks are taken apart at once outside an
    // update, at the update's end inside one. `unlink` false: already off its owner's list.
    void Kill(TweenDescr& d, bool unlink = true);
    // Ends the tweens and then runs the completions that were asked for, in order.
    void CancelSlots(const std::vector<uint32_t>& slots, bool callOnComplete);
    // The running tweens of `go`, oldest first.
    std::vector<uint32_t> OwnedSlots(const GameObject* go) const;
    template <typename F>
    void ForEachOwned(const GameObject* go, F&& f);
    void Link(TweenDescr& d);
    void Unlink(TweenDescr& d);
    void Recycle();
    bool Same(const TweenDescr& d, uint32_t serial) const {
        return d.alive_ && d.serial_ == serial;
    }
    static uint64_t Key(ObjectId id) { return (uint64_t(id.generation) << 32) | id.index; }

    std::deque<TweenDescr> slots_;
    std::vector<uint32_t> active_;  // in the order they were made
    std::vector<uint32_t> free_;
    std::vector<uint32_t> ended_;  // dead, their slots not yet free
    struct Owned {
        uint32_t head = TweenDescr::kNoSlot;
        uint32_t tail = TweenDescr::kNoSlot;
    };
    std::unordered_map<uint64_t, Owned> perObject_;
    std::vector<uint32_t> destroyScratch_;
    int destroying_ = 0;
    int aliveCount_ = 0;
    int updating_ = 0;
    long frame_ = -1;
};

}  // namespace engine
