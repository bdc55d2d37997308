/*
 * Takes one minigame level from activation to its reported result. Activation opens a front
 * micro-game and waits for the host's events, or goes straight into play; a finish runs after its
 * delay and may open an end micro-game before the key check lets Finished out. Both micro-game
 * phases share _microGameManager and the host's two events, so their handlers take themselves off
 * when called. Popup and ad handlers turn a second chance into a restart or a finish, and stay on
 * from the start of play until deactivation or destruction.
 */
#include "core/levels/mini_game_manager.h"

#include "core/game/game_config.h"
#include "core/game/game_manager.h"
#include "core/game/rewarded_keys_manager.h"
#include "core/levels/level_manager.h"
#include "core/levels/micro_game_manager.h"
#include "core/levels/micro_game_system_manager.h"
#include "core/levels/mini_game_system_manager.h"
#include "core/ui/popups/rewarded_option_popup_ui.h"
#include "core/ui/tutorial_manager.h"
#include "core/ui/ui_manager.h"
#include "core/util/l_tween_extension.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "services/ads/bc_ad_utility.h"

namespace GameMechBehaviours::MiniGames {

using Managers::MicroGameSystemManager;

ENGINE_REGISTER_COMPONENT(MiniGameManager);

namespace {
// The level's entry of a micro-game order (kind plus one, -1 none); none past the order's end.
int OrderEntry(const std::vector<int>& order) {
    auto* session = Managers::LevelManager::Session();
    // No session and an index outside the order give the same -1 as an authored none, so the
    // caller has one case to handle.
    if (!session) return -1;
    const int index = session->ModdedLevelIndex();
    if (index < 0 || index >= static_cast<int>(order.size())) return -1;
    return order[static_cast<size_t>(index)];
}
}  // namespace

void MiniGameManager::RegisterOperations(engine::Operations<MiniGameManager>& ops) {
    // The cast picks the overload that takes an int; the bare name would be ambiguous.
    ops.Add("OpenRewardedPopup",
            static_cast<void (MiniGameManager::*)(int)>(&MiniGameManager::OpenRewardedPopup));
    ops.Add("RestartMiniGame", &MiniGameManager::RestartMiniGame);
    ops.Add("StartMiniGame", &MiniGameManager::StartMiniGame);
    ops.Add("CollectKey", &MiniGameManager::CollectKey);
    ops.Add("GainGameEndScore", &MiniGameManager::GainGameEndScore);
}

void MiniGameManager::Reflect(engine::Fields& f) {
    _lighting.Reflect(f);
    f.Field("_hasRewardedObjects", _hasRewardedObjects);
    f.Field("ObjectPrizeForSashimiWithMoney", ObjectPrizeForSashimiWithMoney);
    f.Field("RewardedObjectsShowIs2D", RewardedObjectsShowIs2D);
    f.Field("RewardedObjectsShowIs3D", RewardedObjectsShowIs3D);
    f.Field("RewardedObjectSpritesHideable", RewardedObjectSpritesHideable);
    f.Field("RewardedGameObjectsHideable", RewardedGameObjectsHideable);
    f.Field("_hasFailScreen", _hasFailScreen);
    f.Field("_gameType", _gameType);
    f.Field("_endGameScore", _endGameScore);
}

MiniGameManager::~MiniGameManager() {
    // The events belong to other classes and to the host, so they can outlive this instance.
    UnsubscribeFailScreen();
    UnsubscribeMicroGame();
}

MicroGameManager* MiniGameManager::CurrentMicroGame() const {
    return _microGameManager.get();
}

void MiniGameManager::HandleRewardedObject(bool) {}

// --- activation -------------------------------------------------------------------------------

void MiniGameManager::ActivateMiniGame(int miniGameLevelIndex, bool restarted) {
    OnJustBeforeMiniGameActivated(miniGameLevelIndex);
    // Sets the unrewarded state before a micro-game can open; StartPlayingMiniGame calls this
    // again with the outcome.
    HandleRewardedObject(false);

    MicroGameManager* front = OpenMicroGame(true, restarted);
    if (!front) {
        StartPlayingMiniGame(false);
        return;
    }
    // Behind a 2D front micro-game the minigame object is switched on already; otherwise that is
    // left to StartPlayingMiniGame.
    if (front->Is2DGame) gameObject()->SetActive(true);
    Started.Raise();
    // Not null here, since OpenMicroGame returns a micro-game only after finding the host. The
    // handlers go on before StartMicroGame so that a start raised within that call is heard.
    auto* host = MicroGameSystemManager::Instance();
    host->MicroGameStarted.Add(this, &MiniGameManager::OnFrontMicroGameStarted);
    host->MicroGameFinished.Add(this, &MiniGameManager::OnFrontMicroGameClosed);
    front->transform()->SetAsLastSibling();
    host->StartMicroGame(_gameType);
}

// Null covers an uninitialized game, a missing host, the host's refusal and a failed build alike;
// callers then go on without a micro-game.
MicroGameManager* MiniGameManager::OpenMicroGame(bool front, bool restarted) {
    if (!GameManager::Initialized()) return nullptr;
    auto* host = MicroGameSystemManager::Instance();
    if (!host) return nullptr;
    const int entry =
        OrderEntry(front ? GameConfig::FrontMicroGameOrder() : GameConfig::EndMicroGameOrder());
    // A display flag counts only with something to show: a set 2D flag and an empty sprite list
    // give false.
    const bool is2D = RewardedObjectsShowIs2D && !RewardedObjectSprites().empty();
    const bool is3D = RewardedObjectsShowIs3D && !RewardedGameObjects().empty();
    // Undoes the plus one of the order: an entry of 3 asks for kind 2, Spinner, and the none entry
    // -1 asks for -2, which matches no kind.
    if (!host->CheckMicroGameCanBeOpened(_hasRewardedObjects, _gameType,
                                         static_cast<MicroGameTypes>(entry - 1), front, is2D, is3D,
                                         ObjectPrizeForSashimiWithMoney, restarted))
        return nullptr;
    _microGameManager = host->InstantiateMicroGame(front);
    return _microGameManager.get();
}

void MiniGameManager::OnFrontMicroGameStarted() {
    // The end micro-game uses the same host event, so a handler left on would announce a front
    // start again.
    if (auto* host = MicroGameSystemManager::Instance())
        host->MicroGameStarted.Remove(this, &MiniGameManager::OnFrontMicroGameStarted);
    FrontMicroGameStarted.Raise();
}

void MiniGameManager::OnFrontMicroGameClosed(bool rewardedWatched) {
    if (auto* host = MicroGameSystemManager::Instance())
        host->MicroGameFinished.Remove(this, &MiniGameManager::OnFrontMicroGameClosed);
    // Raised before the reference is dropped, so listeners can still ask CurrentMicroGame for the
    // one that closed.
    FrontMicroGameFinished.Raise();
    _microGameManager = nullptr;
    StartPlayingMiniGame(rewardedWatched);
}

void MiniGameManager::StartMiniGame() {
    StartPlayingMiniGame(false);
}

void MiniGameManager::StartPlayingMiniGame(bool rewardedWatched) {
    Managers::MiniGameSystemManager::OpenLightAndShadowSettingsOverridedPrefab(this);
    gameObject()->SetActive(true);
    Started.Raise();
    // Without a fail screen the mode is not read and _useSkipFailScreen keeps its value, false at
    // first, which selects the retry popup.
    if (_hasFailScreen) {
        SubscribeFailScreen();
        _useSkipFailScreen = GameConfig::UseSkipFailScreen();
    }
    // Goes out even when no front micro-game ran, so play always begins with this notice.
    FrontMicroGameFinished.Raise();
    // The reward outcome is applied before the last hook, so the concrete minigame's own setup
    // comes after it.
    HandleRewardedObject(rewardedWatched);
    OnJustAfterMiniGameActivated();
}

// --- finish -----------------------------------------------------------------------------------

void MiniGameManager::FinishMiniGame(bool isSuccessful, float endWitDelay,
                                     const FinishParameters& parameters) {
    // Only FinishBody sets this flag, so requests made during a pending delay still get through
    // and replace it. Once the body has run they are refused until RestartMiniGame.
    if (_isFinished) return;
    // Paid at the request rather than after the delay; GainGameEndScore keeps a repeated request
    // from paying twice.
    if (isSuccessful) GainGameEndScore();
    _winRequested = isSuccessful;
    // The last request before the delay runs out wins.
    if (_delayedFinishTween) _delayedFinishTween->Cancel(false);
    // A win that asks for less than one second gets one more: 0.5 becomes 1.5 and 0 becomes 1,
    // while 1 stays 1. A loss of 0.5 stays 0.5.
    const float delay = isSuccessful && endWitDelay < 1.f ? endWitDelay + 1.f : endWitDelay;
    // Unscaled: a finish must come through while a micro-game or the chest room holds time at 0.
    auto& call = engine::Tween::DelayedCall(gameObject(), delay, [this, isSuccessful, parameters] {
                     FinishBody(isSuccessful, parameters);
                 }).SetIgnoreTimeScale(true);
    // Kept so that the next request can cancel the call and IsWinning can see whether it is still
    // running.
    _delayedFinishTween = Utilities::LTweenExtension::GetWrapped(call, gameObject());
}

void MiniGameManager::FinishBody(bool isSuccessful, const FinishParameters& parameters) {
    // Listeners of this event still see IsFinished as false, as the flag is set on the next line.
    OnBeginningFinished.Raise();
    _isFinished = true;
    _isFinishedSuccessfully = isSuccessful;
    // OnEndMicroGameClosed reports the result later and receives no parameters, so they are stored
    // here.
    _finishParams = parameters;
    Managers::TutorialManager::HideHand();

    // Asked for after a loss as well as a win. When one opens, Finished waits for it to close.
    if (MicroGameManager* end = OpenMicroGame(false, false)) {
        auto* host = MicroGameSystemManager::Instance();
        host->MicroGameStarted.Add(this, &MiniGameManager::OnEndMicroGameStarted);
        host->MicroGameFinished.Add(this, &MiniGameManager::OnEndMicroGameClosed);
        end->transform()->SetAsLastSibling();
        host->StartMicroGame(_gameType);
        return;
    }
    RaiseFinishedAfterKeyCheck(isSuccessful, parameters);
}

void MiniGameManager::RaiseFinishedAfterKeyCheck(bool isSuccessful, FinishParameters parameters) {
    // The key check may hold the action back until the chest room has closed.
    engine::Ref<MiniGameManager> self(this);
    // Holds a weak reference and copies, since the minigame may be gone by the time the action
    // runs; Finished is then not raised.
    Managers::RewardedKeysManager::CheckKeysAndDo([self, isSuccessful, parameters] {
        if (auto* m = self.get()) m->Finished.Raise(isSuccessful, parameters);
    });
}

void MiniGameManager::OnEndMicroGameStarted() {
    if (auto* host = MicroGameSystemManager::Instance())
        host->MicroGameStarted.Remove(this, &MiniGameManager::OnEndMicroGameStarted);
    EndMicroGameStarted.Raise();
}

void MiniGameManager::OnEndMicroGameClosed(bool) {
    if (auto* host = MicroGameSystemManager::Instance())
        host->MicroGameFinished.Remove(this, &MiniGameManager::OnEndMicroGameClosed);
    EndMicroGameFinished.Raise();
    _microGameManager = nullptr;
    // The reward flag of the end micro-game is ignored: the result stored by FinishBody stands.
    RaiseFinishedAfterKeyCheck(_isFinishedSuccessfully, _finishParams);
}

void MiniGameManager::UnsubscribeMicroGame() {
    auto* host = MicroGameSystemManager::Instance();
    if (!host) return;
    // Front and end handlers both go, as destruction can come during either phase.
    host->MicroGameStarted.Remove(this, &MiniGameManager::OnFrontMicroGameStarted);
    host->MicroGameFinished.Remove(this, &MiniGameManager::OnFrontMicroGameClosed);
    host->MicroGameStarted.Remove(this, &MiniGameManager::OnEndMicroGameStarted);
    host->MicroGameFinished.Remove(this, &MiniGameManager::OnEndMicroGameClosed);
}

// --- scores and keys --------------------------------------------------------------------------

void MiniGameManager::GainGameEndScore() {
    // Pays once per instance, because RestartMiniGame leaves the flag set. A score of zero or less
    // pays nothing.
    if (_gameEndScoreGained || _endGameScore <= 0) return;
    _gameEndScoreGained = true;
    GainScore(_endGameScore, {FeedbackType::ImageParticleFeedback});
}

void MiniGameManager::GainScore(int scoreAmount, const FeedbackList& feedbackList) {
    Scored.Raise(scoreAmount, feedbackList);
}

void MiniGameManager::GainSecondaryScore(int scoreAmount, const FeedbackList& feedbackList) {
    SecondaryScored.Raise(scoreAmount, feedbackList);
}

void MiniGameManager::CollectKey(engine::Transform* keyTransform) {
    if (!keyTransform || !InGameKeyCollected.HasListeners()) return;
    engine::Camera* cam = MiniGameCamera();
    const engine::Vector3 world = keyTransform->position();
    // Without a camera the world position is passed on in place of the screen point.
    const engine::Vector3 screen = cam ? cam->WorldToScreenPoint(world) : world;
    InGameKeyCollected.Raise(screen, keyTransform->rotation());
}

// --- second chance ----------------------------------------------------------------------------

void MiniGameManager::OpenRewardedPopup() {
    _OpenRewardedPopup(0);
}

void MiniGameManager::OpenRewardedPopup(int parameter) {
    _OpenRewardedPopup(parameter);
}

void MiniGameManager::_OpenRewardedPopup(int parameter) {
    // Raised before the check below, so it goes out even when no popup can follow.
    RewardedPopupOpening.Raise();
    if (!GameManager::Initialized()) return;
    if (auto* ui = GameManager::UIManager())
        ui->ChangeToPopup(_useSkipFailScreen ? PopupTypes::SecondChanceSkipPopup
                                             : PopupTypes::SecondChanceRetryPopup,
                          std::any(parameter));
}

void MiniGameManager::SubscribeFailScreen() {
    // The flag keeps each handler on its event once, and lets deactivation and the destructor both
    // unsubscribe.
    if (_failScreenSubscribed) return;
    _failScreenSubscribed = true;
    BC_AdUtility::OnRewardedAdWatched.Add(this, &MiniGameManager::OnRewardedAdWatched);
    UI::Popups::RewardedOptionPopupUI::WatchRewardedButtonClicked.Add(
        this, &MiniGameManager::OnRewardedPressed);
    UI::Popups::RewardedOptionPopupUI::NoThanksClicked.Add(this,
                                                           &MiniGameManager::OnNoThanksPressed);
}

void MiniGameManager::UnsubscribeFailScreen() {
    if (!_failScreenSubscribed) return;
    _failScreenSubscribed = false;
    BC_AdUtility::OnRewardedAdWatched.Remove(this, &MiniGameManager::OnRewardedAdWatched);
    UI::Popups::RewardedOptionPopupUI::WatchRewardedButtonClicked.Remove(
        this, &MiniGameManager::OnRewardedPressed);
    UI::Popups::RewardedOptionPopupUI::NoThanksClicked.Remove(this,
                                                              &MiniGameManager::OnNoThanksPressed);
}

void MiniGameManager::OnRewardedPressed() {
    // The kind's name serves as the placement, which OnRewardedAdWatched compares to recognize its
    // own ad.
    BC_AdUtility::ShowRewardedAd(ToString(_gameType));
}

void MiniGameManager::OnRewardedAdWatched(const std::string&, const std::string& from,
                                          AdResult result) {
    if (from != ToString(_gameType)) return;
    // Closed, failed and missing results all count as unrewarded.
    const bool rewarded = result == AdResult::REWARD;
    // Retry mode pays a watched ad with another try; skip mode pays it with the level.
    if (_useSkipFailScreen) {
        // The delay of 0.01 is below one second, so this win comes after 1.01 seconds; the loss in
        // retry mode comes after 0.01.
        if (rewarded)
            FinishMiniGame(true, kRewardedResultFinishDelay, std::nullopt);
        else
            RestartMiniGame();
    } else {
        if (rewarded)
            RestartMiniGame();
        else
            FinishMiniGame(false, kRewardedResultFinishDelay, std::nullopt);
    }
}

void MiniGameManager::OnNoThanksPressed() {
    // Declining has the same outcome as an unrewarded ad in either mode.
    if (_useSkipFailScreen)
        RestartMiniGame();
    else
        FinishMiniGame(false, kRewardedResultFinishDelay, std::nullopt);
}

bool MiniGameManager::IsWinning() const {
    if (_isFinished) return _isFinishedSuccessfully;
    // Before the body has run, a win counts only while its delayed call is alive; a later loss
    // clears _winRequested.
    return _winRequested && _delayedFinishTween && _delayedFinishTween->HasActiveTween();
}

void MiniGameManager::RestartMiniGame() {
    // Lets FinishMiniGame accept requests again. What becomes of the level is up to the listeners
    // of RestartedInternally.
    _isFinished = false;
    _winRequested = false;
    RestartedInternally.Raise();
}

// --- deactivation -----------------------------------------------------------------------------

void MiniGameManager::DeActivateMiniGame() {
    // This hook runs before the object is switched off, its counterpart below after.
    OnJustBeforeMiniGameDeActivated();
    if (_hasFailScreen) UnsubscribeFailScreen();
    EndMicroGameFinished.Raise();
    gameObject()->SetActive(false);
    OnJustAfterMiniGameDeActivated();
}

}  // namespace GameMechBehaviours::MiniGames
