#pragma once
// The root of one DodgeThief level: it wires the thief, the camera rig and the tap listener
// together at the start, opens the way in (a Vertical level's window and rope), and turns the
// thief's end into OnDeath or OnSuccess for the manager.
#include <vector>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "minigames/dodgethief/level_type.h"

namespace engine {
class RopeParticleAttachment;
class Transform;
}  // namespace engine

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

class DodgeThiefTapInputListener;
class ThiefBodyController;

class DodgeThiefLevelManager : public engine::Script {
    ENGINE_COMPONENT(DodgeThiefLevelManager)
public:
    using Type = FitInTheCloset_Scripts::LevelType;
    static constexpr float kWindowSeconds = 0.3f;
    static constexpr float kWindowDegrees = -90.f;
    static constexpr float kStepInSeconds = 0.5f;
    static constexpr float kVaultSeconds = 0.2f;
    static constexpr float kVaultDoorDegrees = 200.f;
    static constexpr float kVaultWheelDegrees = 60.f;

    Type LevelType = Type::Horizontal;
    std::vector<engine::Ref<ThiefBodyController>> _thiefBodyControllers;
    engine::Ref<engine::Transform> _transform1;
    engine::Ref<engine::Transform> _transform2;
    engine::Ref<engine::Transform> _glassWindow;
    engine::Ref<engine::RopeParticleAttachment> _ropeParticleAttachment;
    engine::Event<> OnDeath;
    engine::Event<> OnSuccess;
    engine::Ref<DodgeThiefTapInputListener> _tapInputListener;
    engine::Ref<ThiefBodyController> _thiefBodyController;

    void Initialize(DodgeThiefTapInputListener* listener);
    void SetThief();
    void SetThiefLateCall();
    void BeginShowingVaultSession();
    void SetCharIdle();

    void ThiefRunStart();
    void ShowRewarded();
    void LevelFinished();
    void OpenVault();

    void Reflect(engine::Fields& f) override;
};

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
