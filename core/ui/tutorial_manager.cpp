/*
 * Keeps one class-wide record of the tutorial hand: whether the manager is initialized, whether
 * the hand was hidden, and the last movement shown. A request to show passes a check of the
 * running level's game type and goes on to the overlay. Hiding keeps the movement but blocks a
 * restart. Initialize has to run first, since showing and hiding return early without it.
 */
#include "core/ui/tutorial_manager.h"

#include "core/game/game_config.h"
#include "core/game/game_manager.h"
#include "core/levels/level_manager.h"
#include "core/ui/overlays/tutorial_hand_overlay_ui.h"
#include "core/ui/ui_manager.h"
#include "engine/core/statics.h"

namespace Managers {

ENGINE_REGISTER_COMPONENT(TutorialManager);

namespace {
struct ClassState {
    engine::Ref<TutorialManager> _instance;
    bool _isInitialized = false;
    bool _isAlreadyFinished = false;
    std::optional<HandMovementData> _lastHand;
    engine::Ref<UI::Overlays::TutorialHandOverlayUI> _tutorialHandOverlayUi;
};
ClassState& S() {
    static ClassState s;
    return s;
}
// A static reset swaps in a fresh record, so nothing carries over from an earlier run.
ENGINE_STATIC_RESET([] { S() = ClassState{}; });
}  // namespace

void TutorialManager::Initialize() {
    S()._instance = this;
    if (auto* ui = GameManager::UIManager()) {
        S()._tutorialHandOverlayUi = ui->GetOverlayUI<UI::Overlays::TutorialHandOverlayUI>(
            OverlayTypes::TutorialHandOverlayUI);
        // Open for the whole run; showing and hiding the hand happen inside it.
        ui->OpenOverlay(OverlayTypes::TutorialHandOverlayUI);
    }
    // Removed again in OnDestroy, so the event does not call a destroyed manager.
    LevelManager::LevelSessionStarted.Add(this, &TutorialManager::OnLevelSessionStarted);
    S()._isInitialized = true;
}

void TutorialManager::OnDestroy() {
    LevelManager::LevelSessionStarted.Remove(this, &TutorialManager::OnLevelSessionStarted);
}

bool TutorialManager::RunningLevelUsesHand() {
    const auto* session = LevelManager::Session();
    return session && GameConfig::CanGameTutorialHand(session->GameType());
}

void TutorialManager::OnLevelSessionStarted() {
    // A level that uses no hand forgets the stored movement; one that does keeps it.
    if (!RunningLevelUsesHand()) S()._lastHand.reset();
}

void TutorialManager::ShowHand(const HandMovementData& handMovementData) {
    if (!S()._isInitialized || !RunningLevelUsesHand()) return;
    // Lifts the block that HideHand put on restarting.
    S()._isAlreadyFinished = false;
    // Copied first: the request may be the remembered hand itself.
    const HandMovementData data = handMovementData;
    if (auto* ui = GameManager::UIManager()) ui->OpenOverlay(OverlayTypes::TutorialHandOverlayUI);
    if (auto* overlay = S()._tutorialHandOverlayUi.get()) overlay->DoHandMovement(data);
    S()._lastHand = data;
}

void TutorialManager::HideHand() {
    if (!S()._isInitialized) return;
    // Set even when there is no overlay; blocks RestartTutorialHand until a ShowHand passes its
    // checks.
    S()._isAlreadyFinished = true;
    if (auto* overlay = S()._tutorialHandOverlayUi.get()) overlay->HideHand();
}

void TutorialManager::RestartTutorialHand() {
    const auto& last = S()._lastHand;
    // Nothing is replayed without a stored movement and its camera, or after a hide.
    if (!last || !last->RenderingCam || S()._isAlreadyFinished) return;
    ShowHand(*last);
}

bool TutorialManager::IsInitialized() { return S()._isInitialized; }
bool TutorialManager::IsAlreadyFinished() { return S()._isAlreadyFinished; }
const std::optional<HandMovementData>& TutorialManager::LastHand() { return S()._lastHand; }

}  // namespace Managers
