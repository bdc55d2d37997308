/*
 * Drives the light from pointer events and a per-frame move. Start records the resting pose,
 * selecting raises Clicked and shows the plane while a tween turns the mesh, and releasing undoes
 * both and sends the light back to its recorded position.
 */
#include "minigames/suspiciouspartner/uv_light_behaviour.h"

#include "core/feedback/vibration_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/statics.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(UVLightBehaviour);

engine::Event<> UVLightBehaviour::Clicked;
// The event is static and would otherwise carry its subscribers over past a reset.
ENGINE_STATIC_RESET([] { UVLightBehaviour::Clicked.Clear(); });

void UVLightBehaviour::Reflect(engine::Fields& f) {
    f.Field("_smoothDampTime", _smoothDampTime);
    f.Field("_meshContainer", _meshContainer);
    f.Field("_purplePlane", _purplePlane);
    f.Field("_smoothDampTimeforRotation", _smoothDampTimeforRotation);
    f.Field("_selectedRotation", _selectedRotation);
}

void UVLightBehaviour::Start() {
    PlayerInputBase::Start();
    // Both targets begin at the current position, so Update keeps the light in place.
    _targetMovementPosition = _releaseTargetPosition = transform()->position();
    if (auto* mesh = _meshContainer.get()) _initialRotation = _targetRotation = mesh->eulerAngles();
    if (auto* plane = _purplePlane.get()) plane->SetActive(false);
}

void UVLightBehaviour::Update() {
    auto* t = transform();
    // _velocity carries the speed from frame to frame; a fresh one each time would break the
    // smooth motion.
    t->set_position(engine::Vec3::SmoothDamp(t->position(), _targetMovementPosition, _velocity,
                                             _smoothDampTime, engine::Time::deltaTime()));
}

void UVLightBehaviour::OnObjectSelected(const engine::PointerEventData&) {
    Clicked.Raise();
    Managers::VibrationManager::Vibrate(HapticKind::LightImpact);
    if (auto* plane = _purplePlane.get()) plane->SetActive(true);
    if (auto* mesh = _meshContainer.get())
        engine::Tween::Rotate(mesh->gameObject(), _selectedRotation, kSelectTurnSeconds);
}

void UVLightBehaviour::OnObjectReleased(const engine::PointerEventData&) {
    _targetMovementPosition = _releaseTargetPosition;
    if (auto* plane = _purplePlane.get()) plane->SetActive(false);
    // Turns back to the rotation read in Start, faster than the way out: 0.2 against 0.5 seconds.
    if (auto* mesh = _meshContainer.get())
        engine::Tween::Rotate(mesh->gameObject(), _initialRotation, kReleaseTurnSeconds);
}

}  // namespace GameMechBehaviours::MiniGames
