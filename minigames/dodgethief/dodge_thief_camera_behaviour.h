#pragma once
// The DodgeThief camera rig: its animator shows the vault and moves on between obstacles, and it
// counts the obstacles passed. One count per obstacle and one at the vault: the count past the
// last obstacle raises OnFinish.
#include <vector>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {
class Animator;
}

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

class LaserObstacleBehaviour;
class ThiefBodyController;

class DodgeThiefCameraBehaviour : public engine::Script {
    ENGINE_COMPONENT(DodgeThiefCameraBehaviour)
public:
    std::vector<engine::Ref<LaserObstacleBehaviour>> _laserObstacleBehaviours;
    engine::Event<> OnFinish;
    engine::Event<> OnStartGame;
    int _currentPassedLaserObstacleIndex = 0;
    engine::Ref<engine::Animator> Animator;

    void Initialize(ThiefBodyController* thief);
    void ObstaclePassed();
    // Animation events of the rig.
    void StartGame();
    void DeactivateAnimator();

    static void RegisterOperations(engine::Operations<DodgeThiefCameraBehaviour>& ops);
    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<ThiefBodyController> _thiefBodyController;
};

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
