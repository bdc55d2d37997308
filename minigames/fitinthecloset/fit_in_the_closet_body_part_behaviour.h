#pragma once
// One draggable limb handle of the FitInTheCloset lover. A drag moves `_target` (the limb's IK
// target) by (dx x -0.01, dy x 0.01) in its parent's space, dragging right moving it towards
// local -x as the room's camera looks back at the lover; `_minZ`/`_maxZ` bound x and
// `_minY`/`_maxY` bound y (both 0: unbounded), pulled back by frame time x `_speed`. The limb is
// safe once every one of its checkers rests in its closet zone.
#include <vector>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/math.h"
#include "engine/ui/event_system.h"

namespace engine {
class Animator;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

class FitInTheCloset_SafetyChecker;

class FitInTheClosetBodyPartBehaviour : public engine::Script, public engine::IDragHandler {
    ENGINE_COMPONENT(FitInTheClosetBodyPartBehaviour)
public:
    static constexpr float kPixelToUnits = 0.01f;
    static constexpr float kGrowSeconds = 0.05f;
    static constexpr float kShrinkSeconds = 0.1f;
    static constexpr float kDisposeSeconds = 0.2f;
    static constexpr const char* kWillFail = "WillFail";

    engine::Ref<engine::Transform> _target;
    float _speed = 10.f;
    float _minZ = 0, _maxZ = 0;
    float _minY = 0, _maxY = 0;
    bool IsSafe = false;
    bool Enabled = false;
    engine::Vector3 _targetPos{0, 0, 0};
    engine::Color _correctColor{0.2f, 0.9f, 0.3f, 1.f};
    engine::Color _warningColor{1.f, 0.2f, 0.15f, 1.f};
    engine::Event<> OnSafeReached;
    std::vector<engine::Ref<FitInTheCloset_SafetyChecker>> _safetyCheckers;
    float _targetPosY = 0, _targetPosX = 0;
    engine::Ref<engine::Animator> _animator;

    void Initialize();
    void HandleRegisters(bool isRegistering);
    void SetActivation(bool isActive);
    void OnUnsafe();
    void ChangeMaterial(bool isGreen);
    void OnLaserCheckSafe();
    void ResetSafety(bool isTrue);
    void Deactivate();

    void OnDrag(engine::PointerEventData& eventData) override;
    void Reflect(engine::Fields& f) override;

private:
    void SetColor(const engine::Color& c);
    void ScaleTo(float scale, float seconds);

    std::vector<engine::Ref<engine::MeshRenderer>> _meshRenderers;
};

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
