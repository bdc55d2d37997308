/*
 * Declares a pointer-driven light whose position and rotation are handled apart: Update eases the
 * position towards a target each frame, while press and release turn the mesh with timed tweens.
 * Start must run before the first press, since release goes back to the pose it stores.
 */
#pragma once
// A hand-held UV light for scenes that place one: it follows its target smoothly, and while held
// it turns to its working angle and lights a purple plane.
#include "core/input/player_input_base.h"
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/event.h"
#include "engine/math/math.h"

namespace GameMechBehaviours::MiniGames {

class UVLightBehaviour : public PlayerInputBase {
    ENGINE_COMPONENT(UVLightBehaviour)
public:
    static constexpr float kSelectTurnSeconds = 0.5f;
    static constexpr float kReleaseTurnSeconds = 0.2f;

    // Shared by all lights and raised without arguments, so a listener can't tell which one was
    // pressed.
    static engine::Event<> Clicked;

    void Start() override;
    void Update() override;

    void OnObjectSelected(const engine::PointerEventData& data) override;
    void OnObjectReleased(const engine::PointerEventData& data) override;
    void OnObjectDragged(const engine::PointerEventData&) override {}
    void OnMultitouchOtherFingersDragged(const engine::PointerEventData&) override {}
    void OnFingerChanged(const engine::PointerEventData&, int) override {}
    void InitOnActivate() override {}

    const engine::Vector3& TargetPosition() const { return _targetMovementPosition; }

    void Reflect(engine::Fields& f) override;

private:
    // Roughly the time in seconds to reach the target; smaller is snappier.
    float _smoothDampTime = 0.1f;
    engine::Ref<engine::Transform> _meshContainer;
    engine::Ref<engine::GameObject> _purplePlane;
    float _smoothDampTimeforRotation = 0.8f;
    engine::Vector3 _targetMovementPosition{0.f};
    // Set once in Start; release copies it into the target.
    engine::Vector3 _releaseTargetPosition{0.f};
    engine::Vector3 _targetRotation{0.f};
    // Euler angles in degrees, used unless content sets others.
    engine::Vector3 _selectedRotation{60.f, 80.f, 60.f};
    engine::Vector3 _initialPosition{0.f};
    engine::Vector3 _initialRotation{0.f};
    float _positionYUp = 0.f;
    float _fingerShiftAmount = 0.f;
    engine::Vector3 _velocity{0.f};
};

}  // namespace GameMechBehaviours::MiniGames
