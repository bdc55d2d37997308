/*
 * Starts the chosen level and controls the tutorial hand. InitGameplay activates the level, passes
 * itself to it and shows the hand after a delay, unless TutorialHandStatus(false) came first. Both
 * methods share _firstDragOccured.
 */
#include "minigames/reallifetinder/real_life_tinder_gameplay.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(RealLifeTinder_Gameplay);

void RealLifeTinder_Gameplay::Reflect(engine::Fields& f) {
    f.Field("_levels", _levels);
    f.Field("_tutorialHand", _tutorialHand);
    f.Field("rightObject", rightObject);
    f.Field("upObject", upObject);
    f.Field("leftObject", leftObject);
}

engine::GameObject* RealLifeTinder_Gameplay::TutorialHand() const {
    return _tutorialHand.get();
}

void RealLifeTinder_Gameplay::InitGameplay(int index) {
    if (_levels.empty()) {
        engine::Log::Error("RealLifeTinder_Gameplay: no levels to play level {}", index);
        return;
    }
    const int count = static_cast<int>(_levels.size());
    // Wraps any index into the list, negative ones too: with 3 levels, 4 gives 1, and -1 gives (-1
    // + 3) % 3 = 2.
    auto* level = _levels[static_cast<size_t>(((index % count) + count) % count)].get();
    if (!level) return;
    _currentLevel = engine::Ref<RealLifeTinder_Level>(level);
    level->gameObject()->SetActive(true);
    level->InitLevel(this);
    _firstDragOccured = false;
    engine::Tween::DelayedCall(gameObject(), kHandDelay, [this] {
        // A swipe that came first already took the hand away for good.
        if (!_firstDragOccured) TutorialHandStatus(true);
    });
}

void RealLifeTinder_Gameplay::TutorialHandStatus(bool value) {
    auto* hand = _tutorialHand.get();
    if (value) {
        if (hand) hand->SetActive(true);
        return;
    }
    // Only the first hide of a level counts; later ones change nothing, even if the hand was shown
    // again.
    if (_firstDragOccured) return;
    if (hand) hand->SetActive(false);
    _firstDragOccured = true;
}

}  // namespace GameMechBehaviours::MiniGames
