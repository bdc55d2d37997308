/*
 * Creates the level for the requested index, starts it with the input, camera and panel, and turns
 * its result into the end of the minigame. Rewarded ads serve two purposes here, the flower during
 * play and the second chance after a loss, and _failed decides which one a button press or ad
 * result belongs to. The flag is therefore cleared before a level starts and set before the fail
 * popup opens. Flower subscriptions are made before play and dropped in Finish or the destructor.
 */
#include "minigames/handledates/handle_dates_minigame_manager.h"

#include "core/game/game_config.h"
#include "core/game/game_manager.h"
#include "core/ui/overlays/feedback_ui.h"
#include "core/ui/ui_manager.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "minigames/handledates/handle_dates_camera_follower.h"
#include "minigames/handledates/handle_dates_chat_interaction_controller.h"
#include "minigames/handledates/handle_dates_input_manager.h"
#include "minigames/handledates/handle_dates_level_manager.h"
#include "minigames/handledates/handle_dates_playboy_controller.h"
#include "services/ads/bc_ad_utility.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(HandleDatesMinigameManager);

HandleDatesMinigameManager::HandleDatesMinigameManager() {
    _gameType = MiniGameTypes::HandleDates;
}

HandleDatesLevelManager* HandleDatesMinigameManager::CurrentLevel() const {
    return _currentLevel.get();
}
HandleDatesChatInteractionController* HandleDatesMinigameManager::Chat() const {
    return _chatInteractionController.get();
}
HandleDatesInputManager* HandleDatesMinigameManager::InputManager() const {
    return _inputManager.get();
}

// The ad event is static and outlives this object, so a handler left on it would point to a
// destroyed manager.
HandleDatesMinigameManager::~HandleDatesMinigameManager() {
    SubscribeFlowerAd(false);
}

void HandleDatesMinigameManager::Reflect(engine::Fields& f) {
    MiniGameManager::Reflect(f);
    f.Field("_camera", _camera);
    f.Field("_canvas", _canvas);
    f.Field("_inputManager", _inputManager);
    f.Field("_levelPrefabs", _levelPrefabs);
    f.Field("_chatInteractionController", _chatInteractionController);
}

// Tracks the button and the ad result with separate flags because either can be subscribed without
// the other: the panel may be absent, or the base may already deliver the results.
void HandleDatesMinigameManager::SubscribeFlowerAd(bool on) {
    auto* chat = _chatInteractionController.get();
    if (on && !_flowerAdSubscribed && chat) {
        _flowerAdSubscribed = true;
        chat->OnSpecialClicked.Add(this, &HandleDatesMinigameManager::OnRewardedPressed);
    } else if (!on && _flowerAdSubscribed) {
        // Cleared even if the panel is gone, as there is then nothing left to remove the handler
        // from.
        _flowerAdSubscribed = false;
        if (chat)
            chat->OnSpecialClicked.Remove(this, &HandleDatesMinigameManager::OnRewardedPressed);
    }
    // With a fail screen the base already hands every ad result to OnRewardedAdWatched while
    // the level plays: a second subscription would hand the flower over twice.
    if (on && !_adWatchedSubscribed && !_hasFailScreen) {
        _adWatchedSubscribed = true;
        BC_AdUtility::OnRewardedAdWatched.Add(this,
                                              &HandleDatesMinigameManager::OnRewardedAdWatched);
    } else if (!on && _adWatchedSubscribed) {
        _adWatchedSubscribed = false;
        BC_AdUtility::OnRewardedAdWatched.Remove(this,
                                                 &HandleDatesMinigameManager::OnRewardedAdWatched);
    }
}

void HandleDatesMinigameManager::OnJustBeforeMiniGameActivated(int minigameLevelIndex) {
    // A loss left over from the previous play would send flower presses and their ad results to
    // the base class.
    _failed = false;
    if (GameConfig::IsRoseButtonRewarded()) SubscribeFlowerAd(true);
    if (_levelPrefabs.empty()) {
        engine::Log::Error("HandleDatesMinigameManager: no level templates to play level {}",
                           minigameLevelIndex);
        return;
    }
    const int count = static_cast<int>(_levelPrefabs.size());
    // Adding count before the second remainder keeps negative levels in range, since % keeps the
    // sign in C++. With 5 templates, level 7 gives 2 and level -1 gives (-1 + 5) % 5 = 4.
    const int index = ((minigameLevelIndex % count) + count) % count;
    const auto& prefab = _levelPrefabs[static_cast<size_t>(index)];
    auto* level = engine::Instantiate<HandleDatesLevelManager>(prefab, transform());
    if (!level) {
        engine::Log::Error(
            "HandleDatesMinigameManager: level template {} has no "
            "HandleDatesLevelManager",
            prefab.path);
        return;
    }
    _currentLevel = engine::Ref<HandleDatesLevelManager>(level);
    // Replaces the lighting's skybox only if the level brings its own; otherwise the existing
    // setting stays.
    if (level->Skybox) _lighting._customSkyBox = level->Skybox;
    level->Initialize(_inputManager.get(), _camera.get(), _chatInteractionController.get());
    level->OnLevelComplete.Add(this, &HandleDatesMinigameManager::Finish);
}

// The follower is started only after activation, when the level and its playboy have already been
// initialized with this camera.
void HandleDatesMinigameManager::OnJustAfterMiniGameActivated() {
    auto* camera = _camera.get();
    auto* follow = camera ? camera->GetComponent<HandleDatesCameraFollower>() : nullptr;
    if (!follow) {
        engine::Log::Error(
            "HandleDatesMinigameManager: the camera has no HandleDatesCameraFollower");
        return;
    }
    follow->Initialize();
}

// Ends the level once: it stops listening to the flower and to the level first, so a later result
// from the same level cannot come back here.
void HandleDatesMinigameManager::Finish(bool isSuccess) {
    if (GameConfig::IsRoseButtonRewarded()) SubscribeFlowerAd(false);
    if (auto* level = _currentLevel.get())
        level->OnLevelComplete.Remove(this, &HandleDatesMinigameManager::Finish);
    if (isSuccess) {
        if (auto* level = _currentLevel.get())
            if (auto* playboy = level->PlayboyController.get())
                playboy->SetMode(PlayboyMode::Dancing);
        // The dance plays for 1.7 s before the base is told of the win, and FinishMiniGame gets a
        // further 1.7 s as its own delay.
        engine::Tween::DelayedCall(gameObject(), kDanceSeconds,
                                   [this] { FinishMiniGame(true, kFinishDelay); });
        return;
    }
    // Must be set before the popup opens, because its button and ad result arrive through the same
    // overrides as the flower's.
    _failed = true;
    OpenRewardedPopup();
}

// After a loss the press belongs to the second chance and goes to the base. During play it asks
// for the flower's ad, or shows a message if no video is ready.
void HandleDatesMinigameManager::OnRewardedPressed() {
    if (_failed) {
        MiniGameManager::OnRewardedPressed();
        return;
    }
    if (BC_AdUtility::HasRewardedVideo()) {
        BC_AdUtility::ShowRewardedAd(kFlowerPlacement);
        return;
    }
    // The message is optional: if the game manager, its UI or the overlay is absent, the press
    // simply has no effect.
    if (GameManager::Initialized())
        if (auto* ui = GameManager::UIManager())
            if (auto* feedback =
                    ui->GetOverlayUI<UI::Overlays::FeedbackUI>(OverlayTypes::FeedBackOverlay))
                feedback->ShowFeedBackText("No video available!");
}

void HandleDatesMinigameManager::OnRewardedAdWatched(const std::string& unitid,
                                                     const std::string& from, AdResult result) {
    if (_failed) {
        MiniGameManager::OnRewardedAdWatched(unitid, from, result);
        return;
    }
    // Results of other placements must not touch the flower.
    if (from != kFlowerPlacement) return;
    // The panel is told about every outcome of the flower's ad, but only REWARD arrives as true.
    if (auto* chat = _chatInteractionController.get())
        chat->SpecialButtonRewarded(result == AdResult::REWARD);
}

}  // namespace GameMechBehaviours::MiniGames
