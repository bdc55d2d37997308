#include "core/ui/popups/level_end_popup_ui.h"

#include <array>
#include <vector>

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

std::optional<bool> ReadLevelWon(const std::any& parameters) {
    if (auto* a = std::any_cast<std::array<bool, 2>>(&parameters)) return (*a)[0];
    if (auto* v = std::any_cast<std::vector<bool>>(&parameters))
        if (!v->empty()) return (*v)[0];
    if (auto* v = std::any_cast<std::vector<std::any>>(&parameters))
        if (!v->empty())
            if (auto* b = std::any_cast<bool>(&v->front())) return *b;
    return std::nullopt;
}

void LevelEndPopupUI::OnBeforeOpen(const std::any& parameters) {
    if (auto* relay = _eventTriggerDetector.get())
        relay->AnimEventOccured.Add(this, &LevelEndPopupUI::OnAnimEventOccured);
    if (auto* label = _levelText.get())
        if (const auto* session = Managers::LevelManager::Session())
            label->set_text(FormatLevelLabel(session->CurrentLevelIndex() + 1));
    OnLevelEndPopUpOpen.Raise();
    const std::optional<bool> won = ReadLevelWon(parameters);
    if (!won) {
        engine::Log::Error("LevelEndPopupUI: the parameter is not a level result");
        return;
    }
    if (*won) GameManager::UIManager()->ShowTransition(TransitionParticleTypes::PrimarySetParticles);
}

// The opening animation starts by itself when the object is activated.
void LevelEndPopupUI::OnAfterOpen(const std::any&) {}

void LevelEndPopupUI::OnBeforeClose() {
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
