#pragma once
// The lens's eye: while the stick is held it looks straight ahead for evidence (layer 8). Resting
// on a piece fills the ring and loads the piece; looking off it or letting go empties the ring.
#include <cstdint>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/physics/raycast_hit.h"

namespace engine {
class Camera;
class Image;
}  // namespace engine

namespace GameMechBehaviours::MiniGames {

class Mercek_Movement;
class SuspiciousPartner_Object;

class Mercek_Detector : public engine::Script {
    ENGINE_COMPONENT(Mercek_Detector)
public:
    static constexpr float kEnableDelay = 2.f;
    static constexpr float kFillSeconds = 1.1f;
    static constexpr float kUnfillSeconds = 0.25f;
    static constexpr float kGreenAbove = 0.9f;

    engine::RaycastHit vision;
    bool isReleased = true;

    void Init();
    void Update() override;
    void Release(bool value) { isReleased = value; }
    void StartFillingTargetTween();
    void CancelTween(float delays);

    bool EnableDevice() const { return _enableDevice; }
    void set_EnableDevice(bool value);
    bool rayEnabled() const { return _rayEnabled; }
    void set_rayEnabled(bool value) { _rayEnabled = value; }
    bool ItemInVision() const { return _itemInVision; }
    SuspiciousPartner_Object* CurrentObject() const;
    engine::Image* FilledTarget() const;
    Mercek_Movement* Movement() const;

    void Reflect(engine::Fields& f) override;

private:
    void LeaveItem();
    void SetFill(float value);
    float Fill() const;

    engine::Ref<Mercek_Movement> _movement;
    engine::Ref<engine::Image> _filledTarget;
    engine::Ref<engine::Camera> _rayCamera;
    float _rayLength = 100.f;
    engine::Vector3 _direction{0.f, 0.f, 1.f};
    bool _itemInVision = false;
    bool _enableDevice = false;
    bool _stealingInProgress = false;
    engine::Ref<SuspiciousPartner_Object> _currentObject;
    uint64_t _tween = 0;
    float _unfillInitialValue = 0.f;
    engine::Color _orangeTarget{1.f, 0.5f, 0.f, 1.f};
    bool _rayEnabled = false;
};

}  // namespace GameMechBehaviours::MiniGames
