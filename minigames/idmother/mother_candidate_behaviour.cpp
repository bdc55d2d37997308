/*
 * Tweens a candidate's walk to the desk and her exit, and tells which of a pair is the real
 * mother. A pair forwards the walk-in to both women, while an exit is started on one woman at a
 * time. Callers learn of progress through callbacks that fire from the tweens, after the call has
 * returned.
 */
#include "minigames/idmother/mother_candidate_behaviour.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(MotherCandidateBehaviour);

void MotherCandidateBehaviour::RegisterOperations(
    engine::Operations<MotherCandidateBehaviour>& ops) {
    ops.Add("Animate", &MotherCandidateBehaviour::Animate);
}

void MotherCandidateBehaviour::Reflect(engine::Fields& f) {
    f.Field("IsRealMother", IsRealMother);
    f.Field("_animator", _animator);
    f.Field("_body", _body);
    f.Field("_direction", _direction);
}

void MotherCandidateBehaviour::Animate(const std::string& value) {
    // Without an animator this does nothing, so walks and callbacks still run.
    if (auto* animator = _animator.get()) animator->SetTrigger(value);
}

void MotherCandidateBehaviour::Move(const engine::Vector3& position,
                                    std::function<void()> callback) {
    Animate("Walk");
    engine::Tween::MoveZ(gameObject(), position.z, kWalkSeconds)
        .SetOnComplete([this, callback = std::move(callback)] {
            // Idle is set before the callback, so an animation that the callback triggers comes
            // after it.
            Animate("Idle");
            if (callback) callback();
        });
}

void MotherCandidateBehaviour::Out(const engine::Vector3& position, std::function<void()> callback,
                                   const std::string& animValue) {
    // Every delay below counts from this call: trigger at 0.35 s, hops from 1 s, turn from 1.5 to
    // 2 s, walk from 2 to 3.5 s. The callback at 2.5 s therefore runs while she is still walking.
    engine::GameObject* self = gameObject();
    const float x = WalkOffX();
    engine::Tween::DelayedCall(self, kOutTriggerDelay, [this, animValue] { Animate(animValue); });
    engine::Tween::DelayedCall(self, kOutCallbackDelay, [callback = std::move(callback)] {
        if (callback) callback();
    });
    engine::Tween::MoveY(self, kHopHeight, kHopSeconds)
        .SetDelay(kHopDelay)
        .SetLoopPingPong(kHopCount);
    // The angle is 60 for x = -20 and -60 for x = 20, so the two sides turn opposite ways.
    if (auto* body = _body.get())
        engine::Tween::RotateAround(body->gameObject(), {0.f, 1.f, 0.f}, -3.f * x, kTurnSeconds)
            .SetDelay(kTurnDelay);
    engine::Tween::Move(self, {x, position.y, position.z}, kWalkSeconds)
        .SetDelay(kLeaveDelay)
        .SetOnComplete([this] { gameObject()->SetActive(false); });
}

void DoubleMothers::Reflect(engine::Fields& f) {
    f.Field("Clipboard", Clipboard);
    f.Field("Left", Left);
    f.Field("Right", Right);
}

void DoubleMothers::Move(const engine::Vector3& position, const std::function<void()>& callback) {
    // Each woman present gets the callback, so a full pair runs it twice.
    if (auto* left = Left.get()) left->Move(position, callback);
    if (auto* right = Right.get()) right->Move(position, callback);
}

DoubleMothers::Verdict DoubleMothers::GetRealMother() const {
    auto* left = Left.get();
    auto* right = Right.get();
    const bool leftReal = left && left->IsRealMother;
    const bool rightReal = right && right->IsRealMother;
    // Equal flags mean that neither or both are real. With neither, `found` is false although
    // `real` still holds the right woman, so check `found` first.
    if (leftReal == rightReal) engine::Log::Error("Wrong mothers");
    if (leftReal) return {true, left, right};
    return {rightReal, right, left};
}

}  // namespace GameMechBehaviours::MiniGames

const engine::EnumTable&
engine::EnumNames<GameMechBehaviours::MiniGames::MotherCandidateBehaviour::Direction>::Get() {
    static const EnumTable table{{{"Left", 0}, {"Right", 1}}};
    return table;
}
