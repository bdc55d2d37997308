#pragma once
// The player's eye: in camera mode it looks straight ahead through the photo camera for a target
// (layer 21). Resting on one fills the ring while the camera plays its capture; looking at
// anything else, or leaving the camera mode, runs the ring back.
#include <cstdint>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/physics/raycast_hit.h"
#include "minigames/cheaterinspector/player_mode.h"

namespace engine {
class Image;
}

namespace GameMechBehaviours::MiniGames {

class CheaterInspector_CameraBehaviour;
class CheaterInspector_CameraMovement;
class CheaterInspector_Capturables;
class CheaterInspector_Gameplay;

class CheaterInspector_Player : public engine::Script {
    ENGINE_COMPONENT(CheaterInspector_Player)
public:
    static constexpr float kFillSeconds = 0.75f;
    static constexpr float kUnfillSeconds = 0.25f;
    static constexpr float kGreenAbove = 0.9f;

    engine::RaycastHit vision;

    void InitPlayer(CheaterInspector_Gameplay* gameplay);
    void Update() override;
    void Captured();
    void StartFillingTargetTween();
    void CancelTween(float delays);

    PlayerMode Mode() const { return _mode; }
    void set_Mode(PlayerMode mode);

    bool ItemInVision() const { return _itemInVision; }
    CheaterInspector_Capturables* CurrentCapturable() const;
    engine::Image* FilledTarget() const;
    float Fill() const;
    CheaterInspector_CameraBehaviour* CaptureCamera() const;
    CheaterInspector_CameraMovement* CameraMovement() const;

    void Reflect(engine::Fields& f) override;

private:
    void SetFill(float value);
    void Aim();

    engine::Ref<engine::Image> _filledTarget;
    engine::Ref<CheaterInspector_CameraBehaviour> _captureCamera;
    engine::Ref<CheaterInspector_Gameplay> _gameplay;
    engine::Ref<CheaterInspector_CameraMovement> _cameraMovement;
    engine::Ref<CheaterInspector_Capturables> _currentCapturable;
    uint64_t _tween = 0;
    float _unfillInitialValue = 0.f;
    engine::Color _defaultTarget = engine::Color::White();
    bool _firstTime = true;
    PlayerMode _mode = PlayerMode::FreeLook;
    float _rayLength = 100.f;
    engine::Vector3 _direction{0.f, 0.f, 1.f};
    bool _itemInVision = false;
};

}  // namespace GameMechBehaviours::MiniGames
