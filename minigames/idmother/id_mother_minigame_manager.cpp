/*
 * Picks and creates the level, hands its pairs to the desk and turns the desk's result into a win
 * or a retry offer. The hook before activation records the instance and the level index; the hook
 * after it relies on both. That order matters because the desk reports back through Instance(),
 * and for a level without pairs it does so while activation is still running.
 */
#include "minigames/idmother/id_mother_minigame_manager.h"

#include "core/game/game_manager.h"
#include "core/game/rewarded_object_manager.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(IDMotherLevelManager);
ENGINE_REGISTER_COMPONENT(IDMotherMinigameManager);

namespace {
engine::Ref<IDMotherMinigameManager>& InstanceRef() {
    static engine::Ref<IDMotherMinigameManager> instance;
    return instance;
}
ENGINE_STATIC_RESET([] { InstanceRef() = {}; });

// Falls back to 0 when there is no game manager or item manager yet, and 0 selects the ordinary
// _levels list.
int SelectedItem(MiniGameTypes type) {
    if (!GameManager::Initialized()) return 0;
    auto* items = GameManager::RewardedObjectManager();
    return items ? items->GetSelectedItem(type) : 0;
}
}  // namespace

void IDMotherLevelManager::Reflect(engine::Fields& f) {
    f.Field("MotherCandidates", MotherCandidates);
}

void IDMotherLevelManager::OnInitialize(IDMotherStampManager* stampManager) {
    // Initialize takes the list by value, so the desk works through its own copy of the pairs.
    if (stampManager) stampManager->Initialize(MotherCandidates);
}

IDMotherMinigameManager* IDMotherMinigameManager::Instance() {
    return InstanceRef().get();
}

void IDMotherMinigameManager::Reflect(engine::Fields& f) {
    MiniGameManager::Reflect(f);
    f.Field("_levels", _levels);
    f.Field("_rewardedLevels", _rewardedLevels);
    f.Field("_stampManager", _stampManager);
    f.Field("_camera", _camera);
    f.Field("_canvas", _canvas);
}

void IDMotherMinigameManager::OnJustBeforeMiniGameActivated(int minigameLevelIndex) {
    InstanceRef() = engine::Ref<IDMotherMinigameManager>(this);
    _levelIndex = minigameLevelIndex;
}

void IDMotherMinigameManager::OnJustAfterMiniGameActivated() {
    const auto& levels = SelectedItem(_gameType) != 0 ? _rewardedLevels : _levels;
    if (levels.empty()) {
        engine::Log::Error("IDMotherMinigameManager: no level templates to play level {}",
                           _levelIndex);
        return;
    }
    const int count = static_cast<int>(levels.size());
    int index = _levelIndex;
    if (index < 0 || index >= count) {
        // The remainder keeps the sign of the dividend in C++, hence the second step. With 3
        // templates, index -1 gives -1, then 2, and stays 2; index 5 gives 2, then 5, then 2
        // again.
        const int wrapped = ((index % count) + count) % count;
        engine::Log::Error(
            "IDMotherMinigameManager: level index {} is outside the {} level templates, playing {}",
            index, count, wrapped);
        index = wrapped;
    }
    const engine::TemplateRef& ref = levels[static_cast<size_t>(index)];
    auto* level = engine::Instantiate<IDMotherLevelManager>(ref, transform());
    if (!level) {
        engine::Log::Error("IDMotherMinigameManager: level template {} has no IDMotherLevelManager",
                           ref.path);
        return;
    }
    _currentLevel = engine::Ref<IDMotherLevelManager>(level);
    level->OnInitialize(_stampManager.get());
}

void IDMotherMinigameManager::Finish(bool isFail) {
    if (!isFail) {
        FinishMiniGame(true, kWinFinishDelay);
        return;
    }
    // A loss does not finish the minigame here: it only opens the rewarded popup after the delay,
    // so the Finished event does not follow from this call alone.
    engine::Tween::DelayedCall(gameObject(), kFailPopupDelay, [this] { OpenRewardedPopup(); });
}

}  // namespace GameMechBehaviours::MiniGames
