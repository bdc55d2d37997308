/*
 * Runs the key loop: offers a key bubble in levels that use keys, puts collected keys into their
 * slots and opens the chest room on the third. Initialize subscribes to level, key and chest
 * events, and OnDestroy removes the listeners on the static ones. The room freezes game time,
 * swaps the minigame's view for its own and, once finished, undoes both and raises
 * RewardedGameClosed. CheckKeysAndDo builds on that event to hold back an action until the room
 * has closed. A count in the prefs remembers whether the current level's key was taken; completing
 * the level clears it.
 */
#include "core/game/rewarded_keys_manager.h"

#include "core/game/game_manager.h"
#include "core/levels/level_manager.h"
#include "core/levels/mini_game_manager.h"
#include "core/levels/mini_game_system_manager.h"
#include "core/game/base_chest_behaviour.h"
#include "core/game/game_config.h"
#include "core/game/game_data_manager.h"
#include "core/meta_services/chest_opening_meta_mini_game_manager.h"
#include "core/meta_services/floating3d_rewarded_key_bubble_overlay_ui.h"
#include "core/meta_services/floating3d_rewarded_key_bubble_ui_element.h"
#include "core/meta_services/key_slots_rect3d_overlay_ui.h"
#include "core/ui/ui_manager.h"
#include "core/util/l_tween_extension.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "services/analytics/bc_analytics_utility.h"

namespace Managers {

ENGINE_REGISTER_COMPONENT(RewardedKeysManager);

engine::Event<> RewardedKeysManager::BubblePopped;
engine::Event<> RewardedKeysManager::RewardedGameOpening;
engine::Event<> RewardedKeysManager::RewardedGameOpened;
engine::Event<> RewardedKeysManager::RewardedGameClosed;
engine::Event<ChestOpeningMetaMiniGameManager*> RewardedKeysManager::ChestMiniGameOpening;

namespace {
engine::Ref<RewardedKeysManager>& Instance_() {
    static engine::Ref<RewardedKeysManager> instance;
    return instance;
}
// Sums over the whole run, not per room: closing a room reports them without setting them back,
// and only the static reset clears them.
struct RunTotals {
    int primary = 0;
    int secondary = 0;
};
RunTotals& Totals() {
    static RunTotals t;
    return t;
}
UIManager* GameUI() { return GameManager::UIManager(); }
ENGINE_STATIC_RESET([] {
    Instance_().reset();
    Totals() = RunTotals{};
    RewardedKeysManager::BubblePopped.Clear();
    RewardedKeysManager::RewardedGameOpening.Clear();
    RewardedKeysManager::RewardedGameOpened.Clear();
    RewardedKeysManager::RewardedGameClosed.Clear();
    RewardedKeysManager::ChestMiniGameOpening.Clear();
});
}  // namespace

RewardedKeysManager* RewardedKeysManager::Instance() {
    return Instance_().get();
}

int RewardedKeysManager::SessionScoreOnlyNonRewarded() { return Totals().primary; }
int RewardedKeysManager::SessionSecondaryScoreOnlyNonRewarded() { return Totals().secondary; }
int RewardedKeysManager::CollectedKeyCountOnThisLevel() {
    return engine::PlayerPrefs::GetInt(kThisLevelCollectedKeyCountKey, 0);
}
// Looser than ThisLevelHasKeys: it asks only whether the level uses keys, so it stays true after
// the key is taken and for minigames that hand out keys themselves.
bool RewardedKeysManager::ThisLevelKeysAreEnabled() {
    auto* session = LevelManager::Session();
    return session && session->IsKeyUsingLevel();
}
::ChestOpeningMetaMiniGameManager* RewardedKeysManager::ChestRoom() {
    auto* self = Instance();
    return self ? self->_currentChestOpeningMetaMiniGameManager.get() : nullptr;
}

void RewardedKeysManager::Initialize() {
    Instance_() = this;
    // A lambda does not show which object it belongs to, so this is passed as the owner;
    // RemoveOwner in OnDestroy depends on it.
    UI::Overlays::Floating3DRewardedKeyBubbleUIElement::Popped.Add(
        [this](UI::Overlays::Floating3DItemOverlayUIElement* e) { OnRewardedKeyBubblePopped(e); },
        this);
    MiniGameSystemManager::MiniGameInGameKeyCollected.Add(
        this, &RewardedKeysManager::OnMiniGameInGameKeyCollected);
    GameDataManager::KeyCountUpdated.Add(this, &RewardedKeysManager::OnKeyCountUpdated);
    LevelManager::LevelSessionStarted.Add(this, &RewardedKeysManager::OnLevelSessionStarted);
    LevelManager::FrontMicroGameFinished.Add(
        this, &RewardedKeysManager::OnFrontMicroGameFinishedOrNeverOpened);
    LevelManager::LevelSessionCompleted.Add(this, &RewardedKeysManager::OnLevelSessionCompleted);
    BaseChestBehaviour::ChestOpened.Add(this, &RewardedKeysManager::OnChestOpened);

    _currentChestOpeningMetaMiniGameManager =
        GetComponentInChildren<::ChestOpeningMetaMiniGameManager>(true);
    if (auto* room = _currentChestOpeningMetaMiniGameManager.get())
        room->ChestGameFinished.Add(this, &RewardedKeysManager::OnChestGameFinished);
}

void RewardedKeysManager::Start() {
    if (GameConfig::CanShowKeySlotsOverlay())
        if (auto* ui = GameUI()) ui->OpenOverlay(OverlayTypes::KeySlotsRect3DOverlayUI);
}

void RewardedKeysManager::OnDestroy() {
    UI::Overlays::Floating3DRewardedKeyBubbleUIElement::Popped.RemoveOwner(this);
    MiniGameSystemManager::MiniGameInGameKeyCollected.RemoveOwner(this);
    GameDataManager::KeyCountUpdated.RemoveOwner(this);
    LevelManager::LevelSessionStarted.RemoveOwner(this);
    LevelManager::FrontMicroGameFinished.RemoveOwner(this);
    LevelManager::LevelSessionCompleted.RemoveOwner(this);
    BaseChestBehaviour::ChestOpened.RemoveOwner(this);
    // The sync tween repeats without end, so it has to be stopped by hand.
    if (_transformSyncWrapper) _transformSyncWrapper->Cancel(false);
}

void RewardedKeysManager::OnLevelSessionCompleted(const MiniGameResult&) {
    // Frees the next level to offer a key. A restart does not complete the level, so a key taken
    // before it is not offered again.
    engine::PlayerPrefs::SetInt(kThisLevelCollectedKeyCountKey, 0);
}

void RewardedKeysManager::OnFrontMicroGameFinishedOrNeverOpened() {
    auto* ui = GameUI();
    if (!ui) return;
    if (!ThisLevelHasKeys()) {
        ui->CloseOverlay(OverlayTypes::Floating3DRewardedKeyOverlayUI);
        return;
    }
    // One physics step later, so the bubble is placed against the minigame's first positions.
    engine::Tween::DelayedCall(gameObject(), engine::Time::fixedDeltaTime(), [] {
        auto* ui = GameUI();
        if (!ui) return;
        // The reset comes before the opening, so the overlay appears with a fresh bubble rather
        // than one popped in an earlier level.
        if (auto* bubble = ui->GetOverlayUI<UI::Overlays::Floating3DRewardedKeyBubbleOverlayUI>(
                OverlayTypes::Floating3DRewardedKeyOverlayUI))
            bubble->ResetBubble();
        ui->OpenOverlay(OverlayTypes::Floating3DRewardedKeyOverlayUI);
    });
}

void RewardedKeysManager::OnRewardedKeyBubblePopped(
    UI::Overlays::Floating3DItemOverlayUIElement* element) {
    auto* bubble = dynamic_cast<UI::Overlays::Floating3DRewardedKeyBubbleUIElement*>(element);
    engine::GameObject* key = bubble ? bubble->KeyObject() : nullptr;
    if (auto* ui = GameUI())
        if (auto* slots = ui->GetOverlayUI<UI::Overlays::KeySlotsRect3DOverlayUI>(
                OverlayTypes::KeySlotsRect3DOverlayUI))
            slots->PlaceKey(GameDataManager::KeyCount(), key, {});
    if (key) key->SetActive(false);
    BubblePopped.Raise();
}

void RewardedKeysManager::OnMiniGameInGameKeyCollected(engine::Vector3 screenPosition,
                                                       engine::Quaternion rotation) {
    // There is no key object on this path, so the slots get a screen position and rotation
    // instead.
    if (auto* ui = GameUI())
        if (auto* slots = ui->GetOverlayUI<UI::Overlays::KeySlotsRect3DOverlayUI>(
                OverlayTypes::KeySlotsRect3DOverlayUI))
            slots->PlaceKey(GameDataManager::KeyCount(), screenPosition, rotation, {});
    BubblePopped.Raise();
}

void RewardedKeysManager::OnKeyCountUpdated() {
    // The third key opens the room and returns before the level's count is raised; an earlier one
    // adds 1 to that count, after which ThisLevelHasKeys is false.
    if (GameDataManager::KeyCount() == 3) {
        OpenChestGame();
        return;
    }
    engine::PlayerPrefs::SetInt(kThisLevelCollectedKeyCountKey, CollectedKeyCountOnThisLevel() + 1);
}

void RewardedKeysManager::OnChestOpened(int amount, bool isRewarded, bool gainPrimaryScore) {
    // Rewarded chests stay out of the sums. Another chest of 50 with gainPrimaryScore set takes
    // primary from 0 to 50 and leaves secondary alone.
    if (isRewarded) return;
    if (gainPrimaryScore)
        Totals().primary += amount;
    else
        Totals().secondary += amount;
}

void RewardedKeysManager::SetMiniGameViewActive(bool active) {
    auto* miniGame = MiniGameSystemManager::CurrentMiniGameManager();
    if (!miniGame) return;
    if (auto* camera = miniGame->MiniGameCamera()) camera->gameObject()->SetActive(active);
    if (auto* canvas = miniGame->MiniGameCanvas()) canvas->set_enabled(active);
}

void RewardedKeysManager::OpenChestGame() {
    if (!_currentChestOpeningMetaMiniGameManager) {
        // Frozen with nothing to close the room again, the game would stand still for good: the
        // keys are spent and the level goes on as after a room that closed.
        engine::Log::Error("RewardedKeysManager: no chest room under the key manager; the keys "
                           "are spent without one");
        // Both events are still raised, so an action waiting in CheckKeysAndDo for the room to
        // close gets its turn.
        RewardedGameOpening.Raise();
        RewardedGameClosed.Raise();
        return;
    }
    RewardedGameOpening.Raise();
    engine::Time::set_timeScale(0.f);
    // Frozen, the physics would not see the chest room's objects move: sync them every step.
    if (_transformSyncWrapper) _transformSyncWrapper->Cancel(false);
    // One run lasts a fixed step and ends in SyncTransforms; repeat -1 keeps it going, and it must
    // ignore the time scale, which is 0 while the room is open.
    auto& sync = engine::Tween::Value(gameObject(), 0.f, 1.f, engine::Time::fixedDeltaTime())
                     .SetRepeat(-1)
                     .SetOnCompleteOnRepeat(true)
                     .SetIgnoreTimeScale(true)
                     .SetOnComplete([] { engine::Physics::SyncTransforms(); });
    _transformSyncWrapper = Utilities::LTweenExtension::GetWrapped(sync, gameObject());
    if (auto* ui = GameUI()) ui->ShowTransition(TransitionParticleTypes::PrimarySetParticles);

    engine::Ref<RewardedKeysManager> self(this);
    // This delay has to ignore the time scale too: at scale 0 it would never run out and the room
    // would never open. By then the manager may be gone, hence the check on self.
    engine::Tween::DelayedCall(gameObject(), kChestTransitionSeconds, [self] {
                                   if (!self) return;
                                   SetMiniGameViewActive(false);
                                   auto* room = self->_currentChestOpeningMetaMiniGameManager.get();
                                   if (room) room->Open();
                                   RewardedGameOpened.Raise();
                                   ChestMiniGameOpening.Raise(room);
                               })
        .SetIgnoreTimeScale(true);
}

void RewardedKeysManager::OnChestGameFinished() { CloseChestGame(); }

void RewardedKeysManager::CloseChestGame() {
    if (_transformSyncWrapper) _transformSyncWrapper->Cancel(false);
    // Time runs again before the delay below is set, which is why that one needs no
    // SetIgnoreTimeScale.
    engine::Time::set_timeScale(1.f);
    AnalyticParameters parameters{{"TotalPrimaryMoney", Totals().primary},
                                  {"TotalSecondaryMoney", Totals().secondary}};
    BC_AnalyticsUtility::SendEventWithParameters(kChestRoomCloseEvent, parameters, true, true);
    if (auto* ui = GameUI()) ui->ShowTransition(TransitionParticleTypes::PrimarySetParticles);

    engine::Ref<RewardedKeysManager> self(this);
    engine::Tween::DelayedCall(gameObject(), kChestTransitionSeconds, [self] {
        if (!self) return;
        // The minigame's view comes back before the room closes, and RewardedGameClosed comes
        // last, so actions that waited for it find the level visible again.
        SetMiniGameViewActive(true);
        if (auto* room = self->_currentChestOpeningMetaMiniGameManager.get()) room->Close();
        RewardedGameClosed.Raise();
    });
}

}  // namespace Managers

namespace Managers {

bool RewardedKeysManager::IsThisLevelCollected() {
    return engine::PlayerPrefs::GetInt(kThisLevelCollectedKeyCountKey, 0) > 0;
}

bool RewardedKeysManager::ThisLevelHasKeys() {
    auto* session = LevelManager::Session();
    auto* miniGame = MiniGameSystemManager::CurrentMiniGameManager();
    return session && session->IsKeyUsingLevel() && miniGame &&
           !miniGame->HasOwnKeyCollectionImplementation() && !IsThisLevelCollected();
}

// Runs onChecked once the level's key is settled: at once when there is no key to give, otherwise
// after popping the bubble for the player, and after the chest room if that key is the third. An
// empty function is accepted and does nothing.
void RewardedKeysManager::CheckKeysAndDo(std::function<void()> onChecked) {
    auto run = [onChecked] {
        if (onChecked) onChecked();
    };
    RewardedKeysManager* self = Instance();
    auto* ui = GameUI();
    if (!self || !ThisLevelHasKeys() || !ui) {
        run();
        return;
    }
    auto* bubble = ui->GetOverlayUI<UI::Overlays::Floating3DRewardedKeyBubbleOverlayUI>(
        OverlayTypes::Floating3DRewardedKeyOverlayUI);
    if (GameDataManager::KeyCount() == 2) {
        // The bubble's key would be the third: the action waits for the chest room.
        auto token = std::make_shared<engine::EventToken>();
        engine::Ref<RewardedKeysManager> owner(self);
        *token = RewardedGameClosed.Add([token, owner, run] {
            // Removes itself through the shared token, so the action runs for this closing and not
            // for later ones.
            RewardedGameClosed.Remove(*token);
            if (!owner) return;
            engine::Tween::DelayedCall(owner->gameObject(), kAfterChestRoomDelay, run);
        });
        // The listener is added before the pop, since with no chest room RewardedGameClosed can be
        // raised during the pop itself. With 2 keys held, the popped one makes 3, OpenChestGame
        // runs and the listener takes over from here.
        if (bubble && bubble->PopIfNotPopped()) return;
        // Nothing popped, so there is no third key and no room: the listener is withdrawn and the
        // action runs now.
        RewardedGameClosed.Remove(*token);
        run();
        return;
    }
    // With 0 or 1 keys held the popped key is at most the second, so no room opens and there is
    // nothing to wait for.
    if (bubble) bubble->PopIfNotPopped();
    run();
}

// Unlike the path after the front micro game, this opens the overlay without a reset, so the
// bubble is not renewed.
void RewardedKeysManager::ReopenKeyLayer() {
    if (!ThisLevelHasKeys() || !GameManager::Initialized()) return;
    if (auto* ui = GameManager::UIManager())
        ui->OpenOverlay(OverlayTypes::Floating3DRewardedKeyOverlayUI);
}

}  // namespace Managers
