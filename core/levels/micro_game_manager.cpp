/*
 * Opens a rewarded offer over a paused game, grants the offered item when its ad pays out, and
 * closes again. ActivateMicroGame stores the minigame kind, stops time, subscribes to the shared
 * ad event and raises Started; DeActivateMicroGame undoes this and raises Finished. In between,
 * the player either asks for the ad, whose result arrives in OnRewardedAdWatched, or declines, and
 * both ways out go through HandleMicroGameClosing. The placement string ties an ad result to this
 * offer, so the minigame kind must be set before an ad is shown. Derived classes supply the
 * buttons and the hooks around each step.
 */
#include "core/levels/micro_game_manager.h"

#include "core/game/game_manager.h"
#include "core/game/rewarded_object_manager.h"
#include "core/levels/mini_game_manager.h"
#include "core/levels/mini_game_system_manager.h"
#include "core/ui/overlays/feedback_ui.h"
#include "core/ui/panels/game_panel_ui.h"
#include "core/ui/ui_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "services/ads/bc_ad_utility.h"
#include "services/analytics/bc_analytics_utility.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(MicroGameManager);

namespace {
// Index of the item this offer is about: the gate needs it locked, and the reward selects it.
constexpr int kOfferedItem = 2;

Managers::UIManager* GameUI() {
    return GameManager::Initialized() ? GameManager::UIManager() : nullptr;
}
}  // namespace

Managers::RewardedObjectManager* MicroGameManager::Items() {
    return GameManager::Initialized() ? GameManager::RewardedObjectManager() : nullptr;
}

void MicroGameManager::RegisterOperations(engine::Operations<MicroGameManager>& ops) {
    ops.Add("OnRewardedPressed", &MicroGameManager::OnRewardedPressed);
    ops.Add("OnNoThanksClicked", &MicroGameManager::OnNoThanksClicked);
    ops.Add("DeActivateMicroGame", &MicroGameManager::DeActivateMicroGame);
}

// The minigame kind is not among these fields, because ActivateMicroGame sets it on each opening.
void MicroGameManager::Reflect(engine::Fields& f) {
    f.Field("Is2DGame", Is2DGame);
    _lighting.Reflect(f);
    f.Field("_camera", _camera);
    f.Field("_canvas", _canvas);
    f.Field("_microGameType", _microGameType);
}

// The ad event is static and outlives this object. If the object is destroyed while its offer is
// open, the handler has to be removed here or the event would call into a dead object.
MicroGameManager::~MicroGameManager() {
    if (_adHandlerSubscribed)
        BC_AdUtility::OnRewardedAdWatched.Remove(this, &MicroGameManager::OnRewardedAdWatched);
}

engine::Camera* MicroGameManager::MicroGameCamera() const {
    return _camera.get();
}

engine::Canvas* MicroGameManager::MicroGameCanvas() const {
    return _canvas.get();
}

// The two names are joined without a separator: NotTheFather and SashimiItemRW give
// "NotTheFatherSashimiItemRW".
std::string MicroGameManager::RewardedPlacement() const {
    return ToString(_miniGameType) + ToString(_microGameType);
}

// This base version looks only at the restart flag and the item's status; the unnamed arguments
// are there for overrides. Without an item manager the answer is no.
bool MicroGameManager::CheckMicroGameCanBeOpened(bool, MiniGameTypes miniType, bool, bool, bool,
                                                 int, bool restarted) {
    if (restarted) return false;
    auto* items = Items();
    return items && items->GetItemData(miniType, kOfferedItem) == Managers::ItemStatus::Lock;
}

void MicroGameManager::ActivateMicroGame(MiniGameTypes type) {
    // A 2D micro-game takes over the minigame camera's position, rotation and field of view, so
    // both cameras show the same view. If either camera is missing, its own settings stay.
    if (Is2DGame) {
        auto* miniGame = Managers::MiniGameSystemManager::CurrentMiniGameManager();
        engine::Camera* miniCamera = miniGame ? miniGame->MiniGameCamera() : nullptr;
        if (auto* cam = _camera.get(); cam && miniCamera) {
            cam->transform()->set_position(miniCamera->transform()->position());
            cam->transform()->set_rotation(miniCamera->transform()->rotation());
            cam->fieldOfView = miniCamera->fieldOfView;
        }
    }
    _miniGameType = type;
    OnJustBeforeMicroGameActivated();
    Managers::MiniGameSystemManager::OpenLightAndShadowSettingsOverridedPrefab(this);
    gameObject()->SetActive(true);
    engine::Time::set_timeScale(0.f);
    SetButtonsActive();
    // The flag keeps a repeated activation from subscribing twice, which would handle one ad
    // result twice.
    if (!_adHandlerSubscribed) {
        _adHandlerSubscribed = true;
        BC_AdUtility::OnRewardedAdWatched.Add(this, &MicroGameManager::OnRewardedAdWatched);
    }
    SetGamePanelHideableObjects(false);
    OnJustAfterMicroGameActivated();
    Started.Raise();
}

void MicroGameManager::DeActivateMicroGame(bool rewardedWatched) {
    OnJustBeforeMicroGameDeActivated();
    BC_AnalyticsUtility::SendEventWithParameters(
        "GD_LevelComplete", AnalyticParameters{{"ScreenName", ToString(_microGameType)}}, true,
        true);
    gameObject()->SetActive(false);
    engine::Time::set_timeScale(1.f);
    SetButtonsDeactive();
    if (_adHandlerSubscribed) {
        _adHandlerSubscribed = false;
        BC_AdUtility::OnRewardedAdWatched.Remove(this, &MicroGameManager::OnRewardedAdWatched);
    }
    SetGamePanelHideableObjects(true);
    OnJustAfterMicroGameDeActivated();
    // Raised last, because the micro-game system manager answers by destroying this object;
    // nothing after it should touch members.
    Finished.Raise(rewardedWatched);
}

void MicroGameManager::HandleMicroGameClosing(bool rewardedWatched) {
    DeActivateMicroGame(rewardedWatched);
}

// The buttons go off first so a second press can't ask for another ad. With no video ready they
// come back at once; otherwise they stay off until OnRewardedAdWatched.
void MicroGameManager::OnRewardedPressed() {
    SetButtonsDeactive();
    HandleRewardedButtonEvent();
    if (!BC_AdUtility::HasRewardedVideo()) {
        if (auto* ui = GameUI())
            if (auto* feedback =
                    ui->GetOverlayUI<UI::Overlays::FeedbackUI>(OverlayTypes::FeedBackOverlay))
                feedback->ShowFeedBackText(kNoVideoAvailable);
        SetButtonsActive();
        return;
    }
    BC_AdUtility::ShowRewardedAd(RewardedPlacement());
}

void MicroGameManager::OnRewardedAdWatched(const std::string&, const std::string& from,
                                           AdResult result) {
    SetButtonsActive();
    // The event is shared by all placements, so a result counts only if it is a reward for this
    // offer's own placement. Anything else leaves the offer open with its buttons usable.
    if (result != AdResult::REWARD || from != RewardedPlacement()) return;
    SetButtonsDeactive();
    if (auto* items = Items()) {
        // Clears the old selection before setting the new one, so a single item among indexes 0 to
        // 2 ends up selected. Statuses Selected, Unlock, Lock become Unlock, Unlock, Selected.
        for (int i = 0; i <= kOfferedItem; ++i)
            if (items->GetItemData(_miniGameType, i) == Managers::ItemStatus::Selected)
                items->SetItemData(_miniGameType, i, Managers::ItemStatus::Unlock);
        items->SetItemData(_miniGameType, kOfferedItem, Managers::ItemStatus::Selected);
    }
    HandleMicroGameClosing(true);
}

void MicroGameManager::OnNoThanksClicked() {
    SetButtonsDeactive();
    HandleNoThanksButtonEvent();
    HandleMicroGameClosing(false);
}

void MicroGameManager::SetGamePanelHideableObjects(bool visible) {
    auto* ui = GameUI();
    auto* panel = ui ? ui->GetPanelUI<UI::Panels::GamePanelUI>(PanelTypes::GamePanel) : nullptr;
    if (!panel) return;
    if (visible)
        panel->OpenHideableObjects();
    else
        panel->CloseHideableObjects();
}

}  // namespace GameMechBehaviours::MiniGames
