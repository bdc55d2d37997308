#pragma once
// The DodgeThief thief. After the tap it runs (Horizontal: along its forward direction;
// Vertical: straight down its rope, the camera rig with it); at each obstacle it jumps, the game
// slows to `SlowMotionSpeed` while the player poses its limbs, and it lands behind the obstacle or
// is caught by a beam. Every way out of slow motion sets the time scale back to 1: Run,
// OnCorrectCheck, DeactivateIK, LaserObstaclePassed and ThiefCaught.
#include <vector>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "minigames/dodgethief/level_type.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

class DodgeThiefBodyPartBehaviour;
class DodgeThiefCameraBehaviour;
class DodgeThiefTapInputListener;

class ThiefBodyController : public engine::Script {
    ENGINE_COMPONENT(ThiefBodyController)
public:
    using Type = FitInTheCloset_Scripts::LevelType;
    static constexpr float kJumpStepSeconds = 0.3f;
    static constexpr const char* kFinishTag = "Finish";

    std::vector<engine::Ref<DodgeThiefBodyPartBehaviour>> _bodyPartBehaviours;
    engine::Ref<engine::Transform> _jumpTarget1;
    engine::Ref<engine::Transform> _jumpTarget2;
    engine::Ref<engine::Animator> _cameraAnimator;
    engine::Ref<DodgeThiefCameraBehaviour> CameraBehaviour;
    engine::Ref<engine::Animator> TapText;
    float MoveSpeed = 0.4f;
    float SlowMotionSpeed = 0.4f;
    engine::Ref<engine::Animator> Animator;
    engine::Ref<engine::Transform> RopeAttach;

    float _moveSpeed = 0;
    bool IsCaught = false;
    bool IsRunning = false;
    bool IsJumped = false;
    engine::Event<> OnCaught;
    engine::Event<> OnPassed;
    engine::Event<> OnVaultOpen;
    Type LevelType = Type::Horizontal;

    void Initialize(DodgeThiefTapInputListener* tapInputListener, Type levelType);
    void RegisterInputManager();
    void Deregister();
    void OnTouchInput();
    void Run();
    void JumpAndActivateInput();
    void ActivateIK(bool isActive);
    void OnCorrectCheck();
    void LaserObstaclePassed();
    void ThiefCaught();

    // Animation events of the thief's clips.
    void Running();
    void ActivateIKFromAnim();
    void DeactivateIK();
    void OnVictory();
    void ShowRewarded();

    DodgeThiefTapInputListener* InputListener() const;

    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    static void RegisterOperations(engine::Operations<ThiefBodyController>& ops);
    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<DodgeThiefTapInputListener> _inputListener;
};

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
