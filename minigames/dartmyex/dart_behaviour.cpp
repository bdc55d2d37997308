/*
 * Takes a dart from its appearance through its throw to its hit. It grows in while its body is
 * frozen, Shoot releases the body with two forces and a spin, and the first trigger with a picture
 * or board handler freezes it again for good. The body is optional throughout.
 */
#include "minigames/dartmyex/dart_behaviour.h"

#include "core/feedback/vibration_manager.h"
#include "core/util/random.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"
#include "minigames/dartmyex/dart_board_trigger_handler.h"
#include "minigames/dartmyex/picture_trigger_handler.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(DartBehaviour);

void DartBehaviour::Reflect(engine::Fields& f) {
    f.Field("_spark", _spark);
    f.Field("_forceForward", _forceForward);
    f.Field("_forceUp", _forceUp);
}

void DartBehaviour::Awake() {
    _rigidbody = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
    // Needs the reference fetched above; it holds the dart in place until Shoot.
    Freeze();
    transform()->set_localScale(engine::Vec3::zero);
    engine::Tween::Scale(gameObject(), engine::Vec3::one, kGrowSeconds)
        .SetEase(engine::Ease::OutBack);
}

void DartBehaviour::Freeze() {
    if (engine::Rigidbody* rb = _rigidbody.get())
        rb->set_constraints(engine::RigidbodyConstraints::FreezeAll);
}

void DartBehaviour::Shoot() {
    _shot = true;
    if (engine::Rigidbody* rb = _rigidbody.get()) {
        // The constraints come off before the forces, so the body is free to respond to them.
        rb->set_constraints(engine::RigidbodyConstraints::None);
        rb->AddForce(engine::Vec3::forward * _forceForward, engine::ForceMode::Force);
        rb->AddForce(engine::Vec3::up * _forceUp, engine::ForceMode::Force);
    }
    // The spin about z and the pitch about x, drawn with both ends possible, in one turn.
    const float z = Utilities::Random::Range(-175.f, 175.f);
    const float x = Utilities::Random::Range(-25.f, 25.f);
    // The current y is passed back in, so the turn changes only pitch and spin.
    const engine::Vector3 now = transform()->localEulerAngles();
    engine::Tween::RotateLocal(gameObject(), engine::Vector3(x, now.y, z), kSpinSeconds);
}

void DartBehaviour::OnTriggerEnter(engine::Collider* other) {
    // Once stuck, further contacts are ignored, so a dart overlapping both picture and board
    // scores for one at most.
    if (_dispose || !other) return;
    if (engine::GameObject* spark = _spark.get()) spark->SetActive(true);
    Managers::VibrationManager::TransientVibration(1.f, Utilities::Random::Range(0.5f, 0.75f));
    if (auto* picture = other->GetComponent<PictureTriggerHandler>()) {
        picture->OnTrigger(true);
        picture->UpdateScore(250);
    } else if (auto* board = other->GetComponent<DartBoardTriggerHandler>()) {
        board->OnTrigger(false);
    } else {
        // Other colliders have already set off the spark and vibration, but the dart flies on and
        // can still hit.
        return;
    }
    Freeze();
    // Ends the spin, which would otherwise go on turning the stuck dart, since the tween sets the
    // rotation itself.
    engine::Tween::Cancel(gameObject());
    _dispose = true;
}

}  // namespace GameMechBehaviours::MiniGames
