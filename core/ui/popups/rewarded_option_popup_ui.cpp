/*
 * Wraps a card built from a template and passes its choice on to the rest of the game. Opening
 * picks the template, instantiates it, stretches the card to the popup's size and subscribes to
 * its two events. A choice raises the matching class-wide event and then closes the popup, which
 * unsubscribes and destroys the instance. An opening that fails part way leaves no current card,
 * so callers of CurrentPopupObject must expect null.
 */
#include "core/ui/popups/rewarded_option_popup_ui.h"

#include "core/game/game_manager.h"
#include "core/ui/popups/rewarded_option_popup_variant_ui.h"
#include "core/ui/ui_manager.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace UI::Popups {

ENGINE_REGISTER_COMPONENT(RewardedOptionPopupUI);

engine::Event<> RewardedOptionPopupUI::NoThanksClicked;
engine::Event<> RewardedOptionPopupUI::WatchRewardedButtonClicked;
ENGINE_STATIC_RESET([] {
    RewardedOptionPopupUI::NoThanksClicked.Clear();
    RewardedOptionPopupUI::WatchRewardedButtonClicked.Clear();
});

void RewardedOptionPopupUI::Reflect(engine::Fields& f) {
    PopupUI::Reflect(f);
    f.Field("PopupTemplates", PopupTemplates);
}

RewardedOptionPopupVariantUI* RewardedOptionPopupUI::CurrentPopupObject() const {
    return _currentPopupObject.get();
}

void RewardedOptionPopupUI::OnBeforeOpen(const std::any& parameters) {
    size_t index = 0;
    // No parameter means the first template. Otherwise it must hold an int from 0 to size - 1:
    // with one template 0 passes, while 1, -1 or a string is reported and builds nothing.
    if (parameters.has_value()) {
        const int* i = std::any_cast<int>(&parameters);
        if (!i || *i < 0 || *i >= static_cast<int>(PopupTemplates.size())) {
            engine::Log::Error("RewardedOptionPopupUI: the parameter is not a card index below {}",
                               PopupTemplates.size());
            return;
        }
        index = static_cast<size_t>(*i);
    } else if (PopupTemplates.empty()) {
        engine::Log::Error("RewardedOptionPopupUI: no card templates");
        return;
    }
    _currentTemplate = PopupTemplates[index];

    engine::GameObject* root = engine::Content::Instantiate(_currentTemplate, transform());
    if (!root) return;
    // Kept before the card is looked for, so that OnAfterClose can destroy the instance even if it
    // holds no card.
    _currentPopupRoot = root;
    auto* card = root->GetComponentInChildren<RewardedOptionPopupVariantUI>(true);
    if (!card) {
        engine::Log::Error("RewardedOptionPopupUI: card template {} has no card",
                           _currentTemplate.path);
        return;
    }
    _currentPopupObject = card;

    if (auto* rect = dynamic_cast<engine::RectTransform*>(card->transform())) {
        auto* own = dynamic_cast<engine::RectTransform*>(transform());
        auto* parent = dynamic_cast<engine::RectTransform*>(rect->parent());
        rect->set_anchorMin({0.f, 0.f});
        rect->set_anchorMax({1.f, 1.f});
        // Stretched between its parent's corners, the size delta is what the card adds to its
        // parent's size: just enough to make it the popup's size.
        const engine::Vector2 span = parent ? parent->rect().size() : engine::Vector2{0.f, 0.f};
        // With anchors at the parent's corners, size = parent size + delta. For a popup of 1000 x
        // 2000 and a parent of 300 x 200 the delta is 700 x 1800, and the card comes out at 1000 x
        // 2000.
        if (own) rect->set_sizeDelta(own->rect().size() - span);
        rect->set_localPosition({0.f, 0.f, 0.f});
    }

    card->RetryButtonClicked.Add(this, &RewardedOptionPopupUI::OnCurrentPopupRetryButtonClicked);
    card->NoThanksButtonClicked.Add(this,
                                    &RewardedOptionPopupUI::OnCurrentPopupNoThanksButtonClicked);
}

void RewardedOptionPopupUI::OnCurrentPopupRetryButtonClicked() {
    // Raised while the popup is still open; closing follows once the listeners have returned.
    WatchRewardedButtonClicked.Raise();
    if (GameManager::Initialized())
        if (auto* ui = GameManager::UIManager()) ui->CloseCurrentPopup();
}

// Reached after the card's closing animation, since the card raises its no-thanks event on the
// "Disabled" key and not on the press.
void RewardedOptionPopupUI::OnCurrentPopupNoThanksButtonClicked() {
    NoThanksClicked.Raise();
    if (GameManager::Initialized())
        if (auto* ui = GameManager::UIManager()) ui->CloseCurrentPopup();
}

void RewardedOptionPopupUI::OnBeforeClose() {
    // The card is null when the opening failed, and then there is nothing to unsubscribe.
    if (auto* card = _currentPopupObject.get()) {
        card->RetryButtonClicked.Remove(this,
                                        &RewardedOptionPopupUI::OnCurrentPopupRetryButtonClicked);
        card->NoThanksButtonClicked.Remove(
            this, &RewardedOptionPopupUI::OnCurrentPopupNoThanksButtonClicked);
    }
}

void RewardedOptionPopupUI::OnAfterClose() {
    // Destroys the template's root rather than the card, which may sit deeper in the instance.
    // Clearing both references keeps CurrentPopupObject from returning the old card after a later
    // opening that fails.
    if (auto* root = _currentPopupRoot.get()) engine::Destroy(root);
    _currentPopupRoot = nullptr;
    _currentPopupObject = nullptr;
}

}  // namespace UI::Popups
