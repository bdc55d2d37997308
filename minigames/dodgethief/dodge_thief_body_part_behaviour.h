#pragma once
// One draggable limb of the DodgeThief thief. While the thief jumps through an obstacle the
// limb's handle (`ConrolPoint`) grows, takes drags and moves `_target`, which the limb's IK
// follows; its checker volumes judge it safe (correct colour) or in a beam's warning zone
// (warning colour and the handle's "WillFail" animation).
//
// A drag moves the target by 0.01 per screen pixel in the local x-y plane (or x-z for a limb of
// a Vertical level, where the screen's vertical moves z) and pulls it back towards the bounds
// by t = frame time x 50 (at most 1), so slow motion softens the pull.
#include <vector>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/math.h"
#include "engine/ui/event_system.h"

namespace engine {
class Animator;
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace engine

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

class DodgeThiefBodyLaserChecker;

class DodgeThiefBodyPartBehaviour : public engine::Script, public engine::IDragHandler {
    ENGINE_COMPONENT(DodgeThiefBodyPartBehaviour)
public:
    static constexpr float kPixelToUnits = 0.01f;
    static constexpr float kPullPerSecond = 50.f;
    static constexpr float kGrowSeconds = 0.05f;
    static constexpr float kShrinkSeconds = 0.1f;
    static constexpr const char* kWillFail = "WillFail";

    engine::Ref<engine::Transform> _target;
    float _minX = 0, _maxX = 0, _minY = 0, _maxY = 0;
    std::vector<engine::Ref<DodgeThiefBodyLaserChecker>> _laserCheckers;
    bool IsSafe = true;
    bool IsHorizontal = true;
    bool Enabled = false;
    engine::Vector3 _targetPos{0, 0, 0};
    engine::Ref<engine::GameObject> ConrolPoint;
    engine::Color _correctColor{0.2f, 0.9f, 0.3f, 1.f};
    engine::Color _warningColor{1.f, 0.2f, 0.15f, 1.f};
    engine::Event<> OnSafeReached;

    void Initialize();
    void SetActivation(bool isActive);
    void HandleRegisters(bool isRegistering);
    void OnLaserCheckSafe();
    void ResetSafety(bool isTrue);
    void ChangeMaterial(bool isGreen);

    void OnDrag(engine::PointerEventData& eventData) override;
    void Reflect(engine::Fields& f) override;

private:
    void SetColor(const engine::Color& c);
    void SetWillFail(bool value);

    std::vector<engine::Ref<engine::MeshRenderer>> _meshRenderers;
    engine::Ref<engine::Animator> _animator;
};

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
