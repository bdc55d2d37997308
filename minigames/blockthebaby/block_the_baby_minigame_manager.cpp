/*
 * Runs one BlockTheBaby round from activation to result. Activation picks a level template by
 * index, instantiates it under the manager and takes over its canvas and result animations. Finish
 * then fades that canvas and plays the matching animation; a win ends the minigame after a delay,
 * while a loss opens the rewarded popup instead.
 */
#include "minigames/blockthebaby/block_the_baby_minigame_manager.h"

#include "core/feedback/vibration_manager.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"

namespace MiniGames::BlocktheBaby_Minigame::BlocktheBaby_Scripts {

ENGINE_REGISTER_COMPONENT(BlockTheBabyMinigameManager);

namespace {
engine::Ref<BlockTheBabyMinigameManager>& InstanceRef() {
    static engine::Ref<BlockTheBabyMinigameManager> instance;
    return instance;
}
// The function-local static lasts as long as the process, so it has to be emptied explicitly.
ENGINE_STATIC_RESET([] { InstanceRef() = {}; });
}  // namespace

BlockTheBabyMinigameManager* BlockTheBabyMinigameManager::Instance() {
    return InstanceRef().get();
}

void BlockTheBabyMinigameManager::Reflect(engine::Fields& f) {
    MiniGameManager::Reflect(f);
    f.Field("_levels", _levels);
    f.Field("_camera", _camera);
    f.Field("_canvas", _canvas);
}

void BlockTheBabyMinigameManager::OnJustBeforeMiniGameActivated(int minigameLevelIndex) {
    // Set ahead of the early returns, so Instance() answers even when no level could be built.
    InstanceRef() = engine::Ref<BlockTheBabyMinigameManager>(this);
    if (_levels.empty()) {
        engine::Log::Error("BlockTheBabyMinigameManager: no level templates to play level {}",
                           minigameLevelIndex);
        return;
    }
    const int count = static_cast<int>(_levels.size());
    int index = minigameLevelIndex;
    if (index < 0 || index >= count) {
        // The second modulo handles negative indices, whose remainder is negative in C++. With 3
        // levels, 4 gives 1 and -1 gives (-1 + 3) % 3 = 2.
        const int wrapped = ((index % count) + count) % count;
        engine::Log::Warning(
            "BlockTheBabyMinigameManager: level index {} is outside the {} levels, playing {}",
            index, count, wrapped);
        index = wrapped;
    }
    const auto& ref = _levels[static_cast<size_t>(index)];
    auto* level = engine::Instantiate<BlockTheBabyLevelController>(ref, transform());
    if (!level) {
        engine::Log::Error(
            "BlockTheBabyMinigameManager: level template {} has no BlockTheBabyLevelController",
            ref.path);
        return;
    }
    _currentLevel = engine::Ref<BlockTheBabyLevelController>(level);
    _currentAnimationController = level->AnimationController;
    if (auto* canvas = level->Canvas.get()) {
        // Replaces the authored canvas, so MiniGameCanvas() and the fade in Finish act on the
        // level's own. A level without a canvas leaves the authored one in place.
        _canvas = level->Canvas;
        canvas->set_worldCamera(_camera.get());
    }
}

void BlockTheBabyMinigameManager::OnJustBeforeMiniGameDeActivated() {
    // A continuous haptic started by the level's animation could otherwise outlast the minigame.
    Managers::VibrationManager::StopContinuousHaptic();
    Managers::VibrationManager::StopAllHaptics();
}

void BlockTheBabyMinigameManager::Finish(bool isWin) {
    // The first result stands: a later call, even with the opposite result, changes nothing.
    if (_gameFinished) return;
    if (auto* canvas = _canvas.get()) {
        auto* group = canvas->GetComponent<engine::CanvasGroup>();
        // The fade needs a group to act on, so one is added when the level's canvas has none.
        if (!group) group = canvas->gameObject()->AddComponent<engine::CanvasGroup>();
        engine::Tween::CanvasAlpha(group->gameObject(), 0.f, kCanvasFadeSeconds);
    }
    auto* animations = _currentAnimationController.get();
    if (isWin) {
        if (animations) animations->Play(true);
        FinishMiniGame(true, kWinFinishDelay);
    } else {
        if (animations) animations->Play(false);
        // Stand-alone: the popup opens only while this minigame is still there.
        engine::Tween::DelayedCall(kLossPopupDelay,
                                   [self = engine::Ref<BlockTheBabyMinigameManager>(this)] {
                                       if (auto* m = self.get()) m->OpenRewardedPopup();
                                   });
    }
    _gameFinished = true;
}

}  // namespace MiniGames::BlocktheBaby_Minigame::BlocktheBaby_Scripts
