/*
 * Turns drags into sideways movement and trigger contacts into stumbles. Steering has two stages:
 * a drag shifts an unseen target within the road's limits, and the model's parent then eases
 * towards that target frame by frame. A contact marks the obstacle as used, tells the running
 * controller, and then knocks the obstacle away.
 */
#include "minigames/cameramanchase/cameraman_chase_player.h"

#include "core/util/random.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "minigames/cameramanchase/cameraman_chase_controller.h"

const engine::EnumTable& engine::EnumNames<GameMechBehaviours::MiniGames::TriggerType>::Get() {
    static const EnumTable table{{{"Obstacle", 0}}};
    return table;
}

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(CanvasInputHandler);
ENGINE_REGISTER_COMPONENT(PlayerController);
ENGINE_REGISTER_COMPONENT(TriggerObject);
ENGINE_REGISTER_COMPONENT(PlayerTrigger);
ENGINE_REGISTER_COMPONENT(AnimationEventTrigger);

void CanvasInputHandler::Reflect(engine::Fields& f) {
    f.Field("_multiTouchOn", _multiTouchOn);
}

void PlayerController::Reflect(engine::Fields& f) {
    f.Field("_follower", _follower);
    f.Field("_playerAnimator", _playerAnimator);
    f.Field("_sideMovTargetTransform", _sideMovTargetTransform);
    f.Field("_sideMovParent", _sideMovParent);
    f.Field("_directionSpeed", _directionSpeed);
    f.Field("_smooth", _smooth);
    f.Field("_xClampMin", _xClampMin);
    f.Field("_xClampMax", _xClampMax);
}

void PlayerController::Move_Sides(const engine::PointerEventData& data) {
    engine::Transform* target = _sideMovTargetTransform.get();
    if (!target) return;
    _deltaX = data.delta.x;
    // At a speed of 2, a 30 pixel drag in a 1/60 s frame gives 1/60 x 2 x 30 = 1 unit.
    _xTranslation = engine::Time::deltaTime() * _directionSpeed * _deltaX;
    engine::Vector3 p = target->localPosition();
    // Clamping the target itself discards any drag past the edge, so dragging back takes effect at
    // once.
    p.x = engine::Mathf::Clamp(p.x + _xTranslation, _xClampMin, _xClampMax);
    target->set_localPosition(p);
}

void PlayerController::LerpSideMovement() {
    engine::Transform* target = _sideMovTargetTransform.get();
    engine::Transform* parent = _sideMovParent.get();
    if (!target || !parent) return;
    // With a smoothing of 10, a 1/60 s frame closes a sixth of the gap. Frames longer than 0.1 s
    // would give a share above 1, and the clamp makes them land on the target instead of
    // overshooting.
    const float t = engine::Mathf::Clamp01(engine::Time::deltaTime() * _smooth);
    parent->set_localPosition(
        engine::Vec3::Lerp(parent->localPosition(), target->localPosition(), t));
}

void TriggerObject::Reflect(engine::Fields& f) {
    f.Field("_triggerType", _triggerType);
    f.Field("_triggered", _triggered);
}

void TriggerObject::OnTriggered(const engine::Vector3&) {
    if (auto* collider = GetComponent<engine::Collider>()) collider->set_isTrigger(false);
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        // A kinematic body does not react to forces, so it is released before the kick.
        body->set_isKinematic(false);
        const engine::Vector3 kick{Utilities::Random::Range(10.f, 30.f),
                                   Utilities::Random::Range(5.f, 15.f),
                                   Utilities::Random::Range(15.f, 35.f)};
        // As a velocity change, the kick sets the same speeds whatever the body's mass.
        body->AddForce(kick, engine::ForceMode::VelocityChange);
    }
}

void PlayerTrigger::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    auto* obstacle = other->GetComponent<TriggerObject>();
    if (!obstacle || obstacle->triggerType() != TriggerType::Obstacle || obstacle->Triggered())
        return;
    // Marked before anything else happens, so a further contact with this obstacle returns at the
    // check above and cannot slow the runner again.
    obstacle->SetTriggered(true);
    if (auto* controller = CameramanChaseController::Instance()) controller->OnObstacleHit();
    obstacle->OnTriggered(engine::Vec3::zero);
}

void AnimationEventTrigger::RegisterOperations(engine::Operations<AnimationEventTrigger>& ops) {
    ops.Add("AnimationEventFunction", &AnimationEventTrigger::AnimationEventFunction);
}

void AnimationEventTrigger::Reflect(engine::Fields& f) {
    f.Field("AnimationEvent", AnimationEvent);
}

void AnimationEventTrigger::AnimationEventFunction() {
    engine::InvokeAll(AnimationEvent);
}

}  // namespace GameMechBehaviours::MiniGames
