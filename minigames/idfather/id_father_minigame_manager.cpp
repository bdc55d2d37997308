/*
 * Picks the level template for an activation, instantiates it under the minigame and hands its men
 * and clipboard stages to the stamp manager, then turns the result passed to Finish into a delayed
 * win or a delayed rewarded popup. The two activation hooks must run in order, because the first
 * stores the level index that the second reads. When no level can be made, an error is logged and
 * the current level reference stays as it was.
 */
#include "minigames/idfather/id_father_minigame_manager.h"

#include "core/game/game_manager.h"
#include "core/game/rewarded_object_manager.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "minigames/idfather/father_candidate_behaviour.h"
#include "minigames/idfather/stamp_manager.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(IDFatherLevelManager);
ENGINE_REGISTER_COMPONENT(IDFatherMinigameManager);

namespace {
engine::Ref<IDFatherMinigameManager>& InstanceRef() {
    static engine::Ref<IDFatherMinigameManager> instance;
    return instance;
}
ENGINE_STATIC_RESET([] { InstanceRef() = {}; });

// Falls back to 0 when the game manager is not initialized or has no rewarded object manager, and
// 0 selects the ordinary level list.
int SelectedItem(MiniGameTypes type) {
    if (!GameManager::Initialized()) return 0;
    auto* items = GameManager::RewardedObjectManager();
    return items ? items->GetSelectedItem(type) : 0;
}
}  // namespace

void IDFatherLevelManager::Reflect(engine::Fields& f) {
    f.Field("FatherCandidates", FatherCandidates);
    f.Field("WrongItemHandler", WrongItemHandler);
}

void IDFatherLevelManager::OnInitialize(StampManager* stampManager) {
    if (stampManager) stampManager->Initialize(FatherCandidates, WrongItemHandler);
}

IDFatherMinigameManager* IDFatherMinigameManager::Instance() {
    return InstanceRef().get();
}

void IDFatherMinigameManager::Reflect(engine::Fields& f) {
    MiniGameManager::Reflect(f);
    f.Field("_levels", _levels);
    f.Field("_rewardedLevels", _rewardedLevels);
    f.Field("_stampManager", _stampManager);
    f.Field("_camera", _camera);
    f.Field("_canvas", _canvas);
}

void IDFatherMinigameManager::OnJustBeforeMiniGameActivated(int minigameLevelIndex) {
    InstanceRef() = engine::Ref<IDFatherMinigameManager>(this);
    _levelIndex = minigameLevelIndex;
}

void IDFatherMinigameManager::OnJustAfterMiniGameActivated() {
    const auto& levels = SelectedItem(_gameType) != 0 ? _rewardedLevels : _levels;
    if (levels.empty()) {
        engine::Log::Error("IDFatherMinigameManager: no level templates to play level {}",
                           _levelIndex);
        return;
    }
    const int count = static_cast<int>(levels.size());
    int index = _levelIndex;
    if (index < 0 || index >= count) {
        // The % operator keeps the sign of the dividend, so count is added before the second %:
        // with 3 levels, -1 gives (-1 + 3) % 3 = 2, and 5 gives (2 + 3) % 3 = 2.
        const int wrapped = ((index % count) + count) % count;
        engine::Log::Error(
            "IDFatherMinigameManager: level index {} is outside the {} level templates, playing {}",
            index, count, wrapped);
        index = wrapped;
    }
    auto* level = engine::Instantiate<IDFatherLevelManager>(levels[static_cast<size_t>(index)],
                                                            transform());
    if (!level) {
        engine::Log::Error("IDFatherMinigameManager: level template {} has no IDFatherLevelManager",
                           levels[static_cast<size_t>(index)].path);
        return;
    }
    _currentLevel = engine::Ref<IDFatherLevelManager>(level);
    level->OnInitialize(_stampManager.get());
}

// A loss does not call FinishMiniGame: it only opens the rewarded popup 2 s later, so the minigame
// is still unfinished while that popup is up.
void IDFatherMinigameManager::Finish(bool isFail) {
    if (!isFail) {
        FinishMiniGame(true, kWinFinishDelay);
        return;
    }
    engine::Tween::DelayedCall(gameObject(), kFailPopupDelay, [this] { OpenRewardedPopup(); });
}

}  // namespace GameMechBehaviours::MiniGames
