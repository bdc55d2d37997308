/*
 * Keeps the count of passed obstacles and turns the rig's animation events into calls and events
 * for the level. Initialize has to come before the first pass, because it stores the thief whose
 * level type ObstaclePassed reads, and it hands the same thief to each obstacle.
 */
#include "minigames/dodgethief/dodge_thief_camera_behaviour.h"

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "minigames/dodgethief/laser_obstacle_behaviour.h"
#include "minigames/dodgethief/level_type.h"
#include "minigames/dodgethief/thief_body_controller.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

ENGINE_REGISTER_COMPONENT(DodgeThiefCameraBehaviour);

void DodgeThiefCameraBehaviour::RegisterOperations(
    engine::Operations<DodgeThiefCameraBehaviour>& ops) {
    // Binds the methods to names, so renaming a string here breaks whatever calls the operation by
    // that name.
    ops.Add("StartGame", &DodgeThiefCameraBehaviour::StartGame);
    ops.Add("DeactivateAnimator", &DodgeThiefCameraBehaviour::DeactivateAnimator);
}

void DodgeThiefCameraBehaviour::Reflect(engine::Fields& f) {
    f.Field("_laserObstacleBehaviours", _laserObstacleBehaviours);
}

void DodgeThiefCameraBehaviour::Initialize(ThiefBodyController* thief) {
    _thiefBodyController = engine::Ref<ThiefBodyController>(thief);
    Animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    for (auto& o : _laserObstacleBehaviours)
        if (auto* obstacle = o.get()) obstacle->Initialize(thief);
}

// With three obstacles, the first three calls take the index from 0 to 3 and the fourth raises
// OnFinish. The index then stays at 3, so a further call would raise it again.
void DodgeThiefCameraBehaviour::ObstaclePassed() {
    const int count = static_cast<int>(_laserObstacleBehaviours.size());
    if (_currentPassedLaserObstacleIndex < count) {
        auto* thief = _thiefBodyController.get();
        // Only a Horizontal level hides the obstacle here, at once; in a Vertical one the land
        // trigger does it after a delay.
        if (thief && thief->LevelType == LevelType::Horizontal) {
            auto& o =
                _laserObstacleBehaviours[static_cast<size_t>(_currentPassedLaserObstacleIndex)];
            if (auto* obstacle = o.get()) obstacle->gameObject()->SetActive(false);
        }
        ++_currentPassedLaserObstacleIndex;
        return;
    }
    OnFinish.Raise();
}

void DodgeThiefCameraBehaviour::StartGame() {
    OnStartGame.Raise();
}

void DodgeThiefCameraBehaviour::DeactivateAnimator() {
    if (auto* a = Animator.get()) a->set_enabled(false);
}

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
