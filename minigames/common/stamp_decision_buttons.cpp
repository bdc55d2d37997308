/*
 * Shows and hides a pair of buttons by scaling them while switching whether they can be pressed.
 * Either reference may be empty; the other button still works.
 */
#include "minigames/common/stamp_decision_buttons.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"

namespace GameMechBehaviours::MiniGames {

namespace {
void ScaleButton(engine::Button* button, float to, engine::Ease ease) {
    if (!button) return;
    engine::Tween::Scale(button->gameObject(), {to, to, to}, StampDecisionButtons::kScaleSeconds)
        .SetEase(ease);
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool value) {
    if (auto* b = button.get()) b->set_interactable(value);
}
}  // namespace

void StampDecisionButtons::Reflect(engine::Fields& f) {
    f.Field("RealButton", RealButton);
    f.Field("FakeButton", FakeButton);
}

// Call once, since each call adds another listener. The listeners hold this object's address, so
// it must stay in place for as long as the buttons can be clicked.
void StampDecisionButtons::Construct() {
    for (auto* button : {RealButton.get(), FakeButton.get()})
        if (button) button->onClick.AddListener([this] { Hide(); });
}

void StampDecisionButtons::Show() {
    // Presses count from the start of the growth, not from its end.
    Enable();
    ScaleButton(RealButton.get(), 1.f, engine::Ease::OutBack);
    ScaleButton(FakeButton.get(), 1.f, engine::Ease::OutBack);
}

void StampDecisionButtons::Hide() {
    // Switched off before shrinking, so a button still visible on its way out takes no second
    // verdict.
    Disable();
    ScaleButton(RealButton.get(), 0.f, engine::Ease::InBack);
    ScaleButton(FakeButton.get(), 0.f, engine::Ease::InBack);
}

void StampDecisionButtons::Enable() {
    SetInteractable(RealButton, true);
    SetInteractable(FakeButton, true);
}

void StampDecisionButtons::Disable() {
    SetInteractable(RealButton, false);
    SetInteractable(FakeButton, false);
}

}  // namespace GameMechBehaviours::MiniGames
