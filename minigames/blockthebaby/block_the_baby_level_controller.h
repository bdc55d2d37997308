#pragma once
// The root of one authored BlockTheBaby level (its canvas with the phone, the chat list, the
// hearts and the score bar), and the small pieces the level's animations use.
#include "engine/anim/animator.h"
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/ui/canvas.h"

namespace MiniGames::BlocktheBaby_Minigame::BlocktheBaby_Scripts {

// The result's animations, each disabled until its result is shown.
class LevelCompletedAnimationController : public engine::Script {
    ENGINE_COMPONENT(LevelCompletedAnimationController)
public:
    engine::Ref<engine::Animator> _winAnimation;
    engine::Ref<engine::Animator> _loseAnimation;

    void Play(bool isWin);
    void Reflect(engine::Fields& f) override;
    static void RegisterOperations(engine::Operations<LevelCompletedAnimationController>& ops);
};

class BlockTheBabyLevelController : public engine::Script {
    ENGINE_COMPONENT(BlockTheBabyLevelController)
public:
    engine::Ref<LevelCompletedAnimationController> AnimationController;
    engine::Ref<engine::Canvas> Canvas;

    void Reflect(engine::Fields& f) override;
};

// Relays the phone's animation events to the haptics.
class BlockTheBabyVibrationTrigger : public engine::Script {
    ENGINE_COMPONENT(BlockTheBabyVibrationTrigger)
public:
    void VibratePhone();
    void VibrateBlock();
    static void RegisterOperations(engine::Operations<BlockTheBabyVibrationTrigger>& ops);
};

}  // namespace MiniGames::BlocktheBaby_Minigame::BlocktheBaby_Scripts
