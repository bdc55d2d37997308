#pragma once
// CameramanChase's run: the intro, the boost off the start, the stumbles, and the finish. The
// level template carries the runners, the path and the camera rig; the controller drives them.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/render/camera.h"
#include "engine/spline/spline_follower.h"
#include "engine/ui/canvas.h"
#include "minigames/cameramanchase/cameraman_chase_player.h"

namespace GameMechBehaviours::MiniGames {

// The root of a level template.
class CameramanChaseLevel : public engine::Script {
    ENGINE_COMPONENT(CameramanChaseLevel)
public:
    engine::Animator* MomStartAnimator() const { return _momStartAnimator.get(); }
    engine::GameObject* MomStartObject() const { return _momStartObject.get(); }
    engine::Animator* MomRunningAnimator() const { return _momRunningAnimator.get(); }
    engine::GameObject* MomRunningObject() const { return _momRunningObject.get(); }
    engine::SplineFollower* MomSplineFollower() const { return _momSplineFollower.get(); }
    PlayerController* Player() const { return _playerController.get(); }
    engine::SplineFollower* CameraSplineFollower() const { return _cameraSplineFollower.get(); }
    engine::Transform* CameraParent() const { return _cameraParent.get(); }

    // One prop per rewarded item, in item order.
    std::vector<engine::Ref<engine::GameObject>> CameraObjects_Main;
    std::vector<engine::Ref<engine::GameObject>> CameraObjects_Tmp;
    // Shows the props of rewarded item `item` in both lists and hides the rest; a list without
    // that entry is reported and left hidden.
    void ShowCameraProps(int item);

    // Bound in the level's content; each forwards to the running controller.
    void OnStartAnimFinished();
    void OnTargetReachedFinish();
    void OnPlayerReachedFinish();

    static void RegisterOperations(engine::Operations<CameramanChaseLevel>& ops);
    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::Animator> _momStartAnimator;
    engine::Ref<engine::GameObject> _momStartObject;
    engine::Ref<engine::Animator> _momRunningAnimator;
    engine::Ref<engine::GameObject> _momRunningObject;
    engine::Ref<engine::SplineFollower> _momSplineFollower;
    engine::Ref<PlayerController> _playerController;
    engine::Ref<engine::SplineFollower> _cameraSplineFollower;
    engine::Ref<engine::Transform> _cameraParent;
};

class CameramanChaseController : public engine::Script {
    ENGINE_COMPONENT(CameramanChaseController)
public:
    static constexpr float kStartDelay = 1.5f;
    static constexpr float kBoostSpeed = 170.f;
    static constexpr float kBoostSeconds = 0.6f;
    static constexpr float kMomSpeed = 42.f;
    static constexpr float kSlowSeconds = 0.3f;
    static constexpr float kCameraSettleSeconds = 0.3f;
    static constexpr float kFinishDelay = 1.5f;

    static CameramanChaseController* Instance();

    engine::Event<float> OnFinish;

    engine::Camera* miniGameCamera() const { return _miniGameCamera.get(); }
    engine::Canvas* miniGameCanvas() const { return _miniGameCanvas.get(); }
    CameramanChaseLevel* currentLevel() const { return _currentLevel.get(); }
    float normalSpeed() const { return _normalSpeed; }
    float slowSpeed() const { return _slowSpeed; }
    bool finished() const { return _finished; }

    // Builds level `levelIndex` (wrapped into the list) under the controller; null without any.
    CameramanChaseLevel* InstantiateLevel(int levelIndex);
    void Init();
    void OnStartAnimFinished();
    void OnCameraAnimationEnd();
    void OnObstacleHit();
    void OnPlayerReachedFinish();
    void OnTargetReachedFinish();
    void PlayerControl_Start();
    void PlayerControl_Stop();

    static void RegisterOperations(engine::Operations<CameramanChaseController>& ops);
    void OnDestroy() override;
    void Reflect(engine::Fields& f) override;

private:
    void StartGameLate();
    void ObstacleHitLate();
    void FinishTheGame();
    void SetPlayerSpeed(float speed);
    void SetCameraSpeed(float speed);
    void CancelPendingSpeeds();

    engine::Ref<engine::Camera> _miniGameCamera;
    engine::Ref<engine::Canvas> _miniGameCanvas;
    engine::Ref<engine::Animator> _cameraAnimator;
    engine::Ref<CanvasInputHandler> _inputHandler;
    float _normalSpeed = 40.f;
    float _slowSpeed = 35.f;
    std::vector<engine::TemplateRef> _levels;
    engine::Ref<CameramanChaseLevel> _currentLevel;
    // The boost's and the slow-downs' pending returns to normal speed.
    std::vector<uint64_t> _pendingSpeeds;
    bool _controlOn = false;
    bool _finished = false;
};

}  // namespace GameMechBehaviours::MiniGames
