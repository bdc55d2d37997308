/*
 * Ties two scene buttons to their press handlers and switches both on or off together. Reflect
 * binds the button references, Awake adds a listener to each one that is set, and the SetButtons
 * overrides change whether they take presses.
 */
#include "meta/microgames/wheel_of_fortune_manager.h"

#include "engine/ui/button.h"

namespace GameMechBehaviours::MicroGames {

ENGINE_REGISTER_COMPONENT(WheelOfFortuneManager);

bool WheelOfFortuneManager::CheckMicroGameCanBeOpened(bool, MiniGameTypes, bool, bool, bool, int,
                                                      bool restarted) {
    // Only the restart flag counts; the prize, the rewarded items and the 2D or 3D setting are
    // ignored.
    return !restarted;
}

void WheelOfFortuneManager::Reflect(engine::Fields& f) {
    MicroGameManager::Reflect(f);
    f.Field("_spinButton", _spinButton);
    f.Field("_noThanksButton", _noThanksButton);
}

void WheelOfFortuneManager::Awake() {
    // Either button may be absent from the scene, so each reference is checked before use.
    if (auto* b = _spinButton.get()) b->onClick.AddListener([this] { OnRewardedPressed(); }, this);
    if (auto* b = _noThanksButton.get())
        b->onClick.AddListener([this] { OnNoThanksClicked(); }, this);
}

void WheelOfFortuneManager::SetButtonsActive() {
    if (auto* b = _spinButton.get()) b->set_interactable(true);
    if (auto* b = _noThanksButton.get()) b->set_interactable(true);
}

void WheelOfFortuneManager::SetButtonsDeactive() {
    if (auto* b = _spinButton.get()) b->set_interactable(false);
    if (auto* b = _noThanksButton.get()) b->set_interactable(false);
}

}  // namespace GameMechBehaviours::MicroGames
