/*
 * Makes the level's components known to the engine and gives them their behaviour. A result
 * switches on one of two animators, and the vibration operations pass straight on to the vibration
 * manager. Fields are bound and operations are called by name, so the strings used here must agree
 * with the authored content.
 */
#include "minigames/blockthebaby/block_the_baby_level_controller.h"

#include "core/feedback/vibration_manager.h"

namespace MiniGames::BlocktheBaby_Minigame::BlocktheBaby_Scripts {

ENGINE_REGISTER_COMPONENT(LevelCompletedAnimationController);
ENGINE_REGISTER_COMPONENT(BlockTheBabyLevelController);
ENGINE_REGISTER_COMPONENT(BlockTheBabyVibrationTrigger);

void LevelCompletedAnimationController::Reflect(engine::Fields& f) {
    f.Field("_winAnimation", _winAnimation);
    f.Field("_loseAnimation", _loseAnimation);
}

void LevelCompletedAnimationController::RegisterOperations(
    engine::Operations<LevelCompletedAnimationController>& ops) {
    ops.Add("Play", &LevelCompletedAnimationController::Play);
}

void LevelCompletedAnimationController::Play(bool isWin) {
    // The animator that was not chosen is left as it is. An unset reference is skipped, so the
    // result then simply shows no animation.
    if (auto* a = (isWin ? _winAnimation : _loseAnimation).get()) a->set_enabled(true);
}

void BlockTheBabyLevelController::Reflect(engine::Fields& f) {
    f.Field("AnimationController", AnimationController);
    f.Field("Canvas", Canvas);
}

void BlockTheBabyVibrationTrigger::RegisterOperations(
    engine::Operations<BlockTheBabyVibrationTrigger>& ops) {
    ops.Add("VibratePhone", &BlockTheBabyVibrationTrigger::VibratePhone);
    ops.Add("VibrateBlock", &BlockTheBabyVibrationTrigger::VibrateBlock);
}

void BlockTheBabyVibrationTrigger::VibratePhone() {
    Managers::VibrationManager::ContinuousHaptic(0.66f, 1.f, 0.41f, this, true);
}

void BlockTheBabyVibrationTrigger::VibrateBlock() {
    Managers::VibrationManager::Vibrate(HapticKind::Warning);
}

}  // namespace MiniGames::BlocktheBaby_Minigame::BlocktheBaby_Scripts
