/*
 * Moves the end-of-level popup along by its animation events. Opening subscribes to the relay,
 * fills the label, announces the popup and then checks the parameter. The key "OpeningFinished"
 * schedules the "End" trigger, and "ClosingFinished" closes the popup and asks for the next level.
 * No other step here closes it, so the animation has to send both keys in exactly this spelling.
 */
#include "core/ui/popups/level_end_popup_ui.h"

#include "core/game/game_manager.h"
#include "core/levels/level_manager.h"
#include "core/ui/level_label.h"
#include "core/ui/ui_manager.h"
#include "core/util/anim_event_trigger_detector.h"
#include "engine/anim/animator.h"
#include "engine/content/reflect.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace UI::Popups {

ENGINE_REGISTER_COMPONENT(LevelEndPopupUI);

engine::Event<> LevelEndPopupUI::NextLevelClicked;
engine::Event<> LevelEndPopupUI::OnLevelEndPopUpOpen;
engine::Event<> LevelEndPopupUI::OnLevelEndPopUpClose;
ENGINE_STATIC_RESET([] {
    LevelEndPopupUI::NextLevelClicked.Clear();
    LevelEndPopupUI::OnLevelEndPopUpOpen.Clear();
    LevelEndPopupUI::OnLevelEndPopUpClose.Clear();
});

void LevelEndPopupUI::OnBeforeOpen(const std::any& parameters) {
    if (auto* relay = _eventTriggerDetector.get())
        relay->AnimEventOccured.Add(this, &LevelEndPopupUI::OnAnimEventOccured);
    // The session counts levels from zero, so index 0 is shown as level 1. Without a session the
    // label keeps its old text.
    if (auto* label = _levelText.get())
        if (const auto* session = Managers::LevelManager::Session())
            label->set_text(FormatLevelLabel(session->CurrentLevelIndex() + 1));
    // Raised before the parameter is checked, so listeners hear of the opening even when the
    // result turns out to be unusable.
    OnLevelEndPopUpOpen.Raise();
    // The pointer form of any_cast gives null for an empty or differently typed value instead of
    // throwing.
    const auto* result = std::any_cast<Managers::MiniGameResult>(&parameters);
    if (!result) {
        engine::Log::Error("LevelEndPopupUI: the parameter is not a level result");
        return;
    }
    if (Managers::IsSuccess(*result))
        GameManager::UIManager()->ShowTransition(TransitionParticleTypes::PrimarySetParticles);
}

// The opening animation starts by itself when the object is activated.
void LevelEndPopupUI::OnAfterOpen(const std::any&) {}

void LevelEndPopupUI::OnBeforeClose() {
    // Pairs with the Add in OnBeforeOpen: a closed popup must not react to keys its animator still
    // sends.
    if (auto* relay = _eventTriggerDetector.get())
        relay->AnimEventOccured.Remove(this, &LevelEndPopupUI::OnAnimEventOccured);
}

void LevelEndPopupUI::OnAfterClose() { OnLevelEndPopUpClose.Raise(); }

void LevelEndPopupUI::OnNextLevelClicked() {
    if (auto* animator = _levelEndAnimator.get()) animator->SetTrigger("End");
}

void LevelEndPopupUI::OnAnimEventOccured(const std::string& key) {
    if (key == "OpeningFinished") {
        // Bound to the popup's object and never cancelled: it fires once, also at time scale 0.
        engine::Ref<LevelEndPopupUI> self(this);
        engine::Tween::DelayedCall(gameObject(), kAdvanceDelaySeconds, [self] {
            if (self) self->OnNextLevelClicked();
        }).SetIgnoreTimeScale(true);
    } else if (key == "ClosingFinished") {
        // Closing comes first, so that whoever loads the next level on NextLevelClicked no longer
        // finds this popup active.
        GameManager::UIManager()->CloseCurrentPopup();
        NextLevelClicked.Raise();
    }
}

void LevelEndPopupUI::RegisterOperations(engine::Operations<LevelEndPopupUI>& ops) {
    ops.Add("OnNextLevelClicked", &LevelEndPopupUI::OnNextLevelClicked);
}

void LevelEndPopupUI::Reflect(engine::Fields& f) {
    PopupUI::Reflect(f);
    f.Field("_nextLevelButton", _nextLevelButton);
    f.Field("_levelEndAnimator", _levelEndAnimator);
    f.Field("_levelText", _levelText);
    f.Field("_eventTriggerDetector", _eventTriggerDetector);
}

}  // namespace UI::Popups
