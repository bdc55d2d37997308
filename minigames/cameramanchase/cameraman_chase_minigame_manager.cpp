/*
 * Hooks the chase into the minigame life cycle and leaves the run itself to the controller. Before
 * activation it has the controller build the level and keeps a reference to it, which the prop
 * selection then reads. After activation it subscribes to the controller's finish event and starts
 * the run, and before deactivation it drops that subscription.
 */
#include "minigames/cameramanchase/cameraman_chase_minigame_manager.h"

#include "core/game/game_manager.h"
#include "core/game/rewarded_object_manager.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(CameramanChaseMiniGameManager);

namespace {
// Falls back to item 0 when the game manager or its rewarded object manager is absent, so the
// level can run without them.
int SelectedItem(MiniGameTypes type) {
    if (!GameManager::Initialized()) return 0;
    auto* items = GameManager::RewardedObjectManager();
    return items ? items->GetSelectedItem(type) : 0;
}

}  // namespace

CameramanChaseMiniGameManager::CameramanChaseMiniGameManager() {
    _gameType = MiniGameTypes::CameramanChase;
}

void CameramanChaseMiniGameManager::Reflect(engine::Fields& f) {
    MiniGameManager::Reflect(f);
    f.Field("_cameramanChaseController", _cameramanChaseController);
}

engine::Camera* CameramanChaseMiniGameManager::MiniGameCamera() const {
    auto* c = _cameramanChaseController.get();
    return c ? c->miniGameCamera() : nullptr;
}

engine::Canvas* CameramanChaseMiniGameManager::MiniGameCanvas() const {
    auto* c = _cameramanChaseController.get();
    return c ? c->miniGameCanvas() : nullptr;
}

void CameramanChaseMiniGameManager::OnJustBeforeMiniGameActivated(int minigameLevelIndex) {
    if (auto* c = _cameramanChaseController.get())
        _currentLevel = engine::Ref<CameramanChaseLevel>(c->InstantiateLevel(minigameLevelIndex));
}

void CameramanChaseMiniGameManager::HandleRewardedObject(bool) {
    CameramanChaseLevel* level = _currentLevel.get();
    if (!level) return;
    level->ShowCameraProps(SelectedItem(_gameType));
}

void CameramanChaseMiniGameManager::OnJustAfterMiniGameActivated() {
    if (auto* c = _cameramanChaseController.get()) {
        // Subscribed before Init, so a finish raised at any point of the run finds its listener.
        c->OnFinish.Add(this, &CameramanChaseMiniGameManager::FinishFromController);
        c->Init();
    }
}

void CameramanChaseMiniGameManager::OnJustBeforeMiniGameDeActivated() {
    if (auto* c = _cameramanChaseController.get())
        c->OnFinish.Remove(this, &CameramanChaseMiniGameManager::FinishFromController);
}

void CameramanChaseMiniGameManager::FinishFromController(float delay) {
    // Success is fixed at true: the controller's event carries a delay and no result.
    FinishMiniGame(true, delay);
}

}  // namespace GameMechBehaviours::MiniGames
