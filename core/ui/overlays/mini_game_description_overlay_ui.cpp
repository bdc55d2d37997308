/*
 * Shows the current session's description and replays its animation each time the level manager
 * reports the next minigame. The static calls reach the overlay through _instance, which
 * OnInitialize sets, and do nothing visible before that. ShowDescription clears _isAlreadyFinished
 * and the fade-out animation sets it, which decides whether RestartDescription may show the text
 * again.
 */
#include "core/ui/overlays/mini_game_description_overlay_ui.h"

#include "core/game/game_config.h"
#include "core/game/game_manager.h"
#include "core/game/rewarded_keys_manager.h"
#include "core/levels/level_manager.h"
#include "core/ui/ui_manager.h"
#include "engine/anim/animator.h"
#include "engine/content/reflect.h"
#include "engine/core/statics.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace UI::Overlays {

ENGINE_REGISTER_COMPONENT(MiniGameDescriptionOverlayUI);

engine::Ref<MiniGameDescriptionOverlayUI> MiniGameDescriptionOverlayUI::_instance;
bool MiniGameDescriptionOverlayUI::_isAlreadyFinished = false;

ENGINE_STATIC_RESET([] { MiniGameDescriptionOverlayUI::ResetStatics(); });

void MiniGameDescriptionOverlayUI::ResetStatics() {
    _instance.reset();
    _isAlreadyFinished = false;
}

void MiniGameDescriptionOverlayUI::OnInitialize() {
    // Set before the overlay is opened below, so static calls already find it.
    _instance = this;
    Managers::RewardedKeysManager::RewardedGameOpening.Add(this, &MiniGameDescriptionOverlayUI::OnRewardedGameOpening);
    Managers::RewardedKeysManager::RewardedGameClosed.Add(this, &MiniGameDescriptionOverlayUI::OnRewardedGameClosed);
    if (GameConfig::IsDescriptionsActive())
        GameManager::UIManager()->OpenOverlay(OverlayTypes::MiniGameDescriptionOverlayUI);
}

void MiniGameDescriptionOverlayUI::OnBeforeOpen(const std::any&) {
    // Listening lasts exactly as long as the overlay is open, since OnBeforeClose removes the
    // handler. If descriptions are off at initialization, nothing opens it here and no session is
    // followed.
    Managers::LevelManager::FrontMicroGameFinished.Add(
        this, &MiniGameDescriptionOverlayUI::OnLevelSessionStarted);
}
void MiniGameDescriptionOverlayUI::OnAfterOpen(const std::any&) {}
void MiniGameDescriptionOverlayUI::OnBeforeClose() {
    Managers::LevelManager::FrontMicroGameFinished.Remove(
        this, &MiniGameDescriptionOverlayUI::OnLevelSessionStarted);
}
void MiniGameDescriptionOverlayUI::OnAfterClose() {}

void MiniGameDescriptionOverlayUI::OnLevelSessionStarted() {
    if (auto* session = Managers::LevelManager::Session())
        ShowDescription(session->GameDescription());
}

void MiniGameDescriptionOverlayUI::ShowDescription(const std::string& text) {
    // An empty text changes nothing: the previous label and the finished flag stay as they are.
    if (!GameConfig::IsDescriptionsActive() || text.empty()) return;
    _isAlreadyFinished = false;
    // Opening comes before the text and the trigger, so both are applied to an overlay that is
    // already open.
    GameManager::UIManager()->OpenOverlay(OverlayTypes::MiniGameDescriptionOverlayUI);
    MiniGameDescriptionOverlayUI* self = _instance.get();
    if (!self) return;
    if (auto* label = self->_descriptionText.get()) label->set_text(text);
    if (auto* animator = self->_animator.get()) animator->SetTrigger("Show");
}

void MiniGameDescriptionOverlayUI::RestartDescription() {
    // The flag starts as false, so a restart also works before any description has been shown.
    if (_isAlreadyFinished) return;
    if (auto* session = Managers::LevelManager::Session())
        ShowDescription(session->GameDescription());
}

void MiniGameDescriptionOverlayUI::OnDescriptionFadedAway() { _isAlreadyFinished = true; }

void MiniGameDescriptionOverlayUI::OnRewardedGameOpening() { SetGraphicsEnabled(false); }
void MiniGameDescriptionOverlayUI::OnRewardedGameClosed() { SetGraphicsEnabled(true); }

void MiniGameDescriptionOverlayUI::SetGraphicsEnabled(bool value) {
    // Only the drawing is switched off during a rewarded game; the overlay stays open and keeps
    // its subscriptions.
    for (auto& g : _maskableGraphics)
        if (g) g->set_enabled(value);
}

void MiniGameDescriptionOverlayUI::RegisterOperations(
    engine::Operations<MiniGameDescriptionOverlayUI>& ops) {
    // Bound by this string, so renaming it cuts off callers that use the name.
    ops.Add("OnDescriptionFadedAway", &MiniGameDescriptionOverlayUI::OnDescriptionFadedAway);
}

void MiniGameDescriptionOverlayUI::Reflect(engine::Fields& f) {
    OverlayUI::Reflect(f);
    f.Field("_descriptionText", _descriptionText);
    f.Field("_animator", _animator);
    f.Field("_maskableGraphics", _maskableGraphics);
}

}  // namespace UI::Overlays
