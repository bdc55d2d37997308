/*
 * Runs the wheel from opening to closing as a chain of callbacks. Before activation it takes the
 * first wheel set, subscribes to its events and draws a locked item for the rewarded wheel; after
 * activation it brings in the free wheel. Each finished free spin either allows another or swaps
 * in the rewarded wheel, whose spin starts only when the ad's reward arrives. _animInProgress,
 * _adPending and _closing are shared by these callbacks and decide which input is dropped. Both
 * endings, a finished rewarded spin and a refusal, go through Close.
 */
#include "core/meta_services/wheel_of_fortune_manager.h"

#include "core/feedback/vibration_manager.h"
#include "core/game/game_data_manager.h"
#include "core/game/game_manager.h"
#include "core/game/rewarded_object_manager.h"
#include "core/levels/mini_game_manager.h"
#include "core/levels/mini_game_system_manager.h"
#include "core/meta_services/rewarded_wheel.h"
#include "core/meta_services/slice.h"
#include "core/meta_services/soft_wheel.h"
#include "core/meta_services/wheel_3d_button.h"
#include "core/meta_services/wheel_of_fortune_level_manager.h"
#include "core/util/random.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "services/ads/bc_ad_utility.h"
#include "services/analytics/bc_analytics_utility.h"

namespace GameMechBehaviours::MicroGames {

ENGINE_REGISTER_COMPONENT(WheelOfFortuneManager);

void WheelOfFortuneManager::Reflect(engine::Fields& f) {
    MicroGameManager::Reflect(f);
    f.Field("_fortuneLevels", _fortuneLevels);
    f.Field("_wheelTurnChance", _wheelTurnChance);
}

bool WheelOfFortuneManager::CheckMicroGameCanBeOpened(bool, MiniGameTypes, bool, bool, bool, int,
                                                      bool restarted) {
    return !restarted;
}

Wheel* WheelOfFortuneManager::CurrentWheel() const {
    return _currentWheel.get();
}

WheelOfFortuneLevelManager* WheelOfFortuneManager::CurrentLevel() const {
    return _currentLevel.get();
}

// Subscribes to or leaves the events of the current set. The _wired check makes repeated calls
// harmless; a second subscription would run each handler twice, so one click or prize would count
// double.
void WheelOfFortuneManager::Wire(bool on) {
    auto* level = _currentLevel.get();
    if (!level || _wired == on) return;
    // Must be set before spin is used, because that lambda reads _wired, not the argument, to
    // choose between adding and removing.
    _wired = on;
    auto spin = [this](engine::Event<>& e) {
        if (_wired)
            e.Add([this] { OnTurnButtonClicked(); }, this);
        else
            e.RemoveOwner(this);
    };
    if (auto* b = level->TurnButton.get()) spin(b->OnTurnClicked);
    if (auto* b = level->RewardedButton.get()) spin(b->OnTurnClicked);
    if (auto* b = level->NoThanksButton.get()) {
        if (on)
            b->OnTurnClicked.Add([this] { OnNoThanksClicked(); }, this);
        else
            b->OnTurnClicked.RemoveOwner(this);
    }
    // The casts give both pointers the common type Wheel*, which the braced list needs. Both
    // wheels are wired from the start, though just one is in play at a time.
    for (Wheel* wheel : {static_cast<Wheel*>(level->SoftWheel.get()),
                         static_cast<Wheel*>(level->RewardedWheel.get())}) {
        if (!wheel) continue;
        spin(wheel->OnTurnClicked);
        if (on)
            wheel->OnTurnComplete.Add([this] { OnTurnComplete(); }, this);
        else
            wheel->OnTurnComplete.RemoveOwner(this);
        for (auto& s : wheel->Slices) {
            auto* slice = s.get();
            if (!slice) continue;
            if (on)
                slice->SliceGot.Add([this](int prize) { OnSliceGot(prize); }, this);
            else
                slice->SliceGot.RemoveOwner(this);
        }
    }
}

void WheelOfFortuneManager::OnJustBeforeMicroGameActivated() {
    // The same component can be opened again, so state from the last run is cleared here. A
    // leftover _closing, for example, would make every click be ignored.
    _currentIsRewarded = false;
    _animInProgress = false;
    _freeSpinCounter = 0;
    _adPending = false;
    _closing = false;
    std::vector<int> locked;
    if (auto* items = Items()) {
        const int count = items->GetItemCount(_miniGameType);
        for (int i = 0; i < count; ++i)
            if (items->GetItemData(_miniGameType, i) == Managers::ItemStatus::Lock)
                locked.push_back(i);
    }
    // Without a set _currentLevel is not assigned, which is why the other methods test it for null
    // before use.
    if (_fortuneLevels.empty() || !_fortuneLevels[0]) {
        engine::Log::Warning("WheelOfFortuneManager: no wheel set");
        return;
    }
    _currentLevel = _fortuneLevels[0];
    auto* level = _currentLevel.get();
    level->gameObject()->SetActive(true);
    Wire(true);
    for (Wheel* wheel : {static_cast<Wheel*>(level->SoftWheel.get()),
                         static_cast<Wheel*>(level->RewardedWheel.get())}) {
        if (!wheel) continue;
        wheel->ScaleToZero();
        wheel->gameObject()->SetActive(false);
    }
    // With nothing locked there is no item to show, so the rewarded wheel's object is left as it
    // is.
    if (locked.empty()) return;
    // The upper bound has to be exclusive: with locked items {2, 5} the draw is Range(0, 2), and
    // only 0 or 1 are valid positions.
    _itemToChange = locked[Utilities::Random::Range(0, static_cast<int>(locked.size()))];
    auto* rewarded = level->RewardedWheel.get();
    auto* miniGame = Managers::MiniGameSystemManager::CurrentMiniGameManager();
    if (!rewarded || !miniGame) return;
    // Item numbers are one above their place in the reward lists: item 3 uses entry 2. Item 0
    // wraps to the largest size_t, fails the size check below and ends in the warning.
    const size_t index = static_cast<size_t>(_itemToChange - 1);
    if (miniGame->RewardedObjectsShowIs2D) {
        const auto& sprites = miniGame->RewardedObjectSprites();
        if (index < sprites.size() && sprites[index])
            rewarded->SetRewObject(sprites[index].get());
        else
            engine::Log::Warning("WheelOfFortuneManager: no sprite for item {} of {}",
                                 _itemToChange, ToString(_miniGameType));
    } else if (miniGame->RewardedObjectsShowIs3D) {
        const auto& objects = miniGame->RewardedGameObjects();
        if (index < objects.size() && objects[index])
            rewarded->SetRewObject(objects[index].get());
        else
            engine::Log::Warning("WheelOfFortuneManager: no object for item {} of {}",
                                 _itemToChange, ToString(_miniGameType));
    }
}

void WheelOfFortuneManager::OnJustAfterMicroGameActivated() {
    auto* level = _currentLevel.get();
    if (!level) return;
    if (auto* b = level->NoThanksButton.get()) b->gameObject()->SetActive(false);
    if (auto* b = level->RewardedButton.get()) b->gameObject()->SetActive(false);
    _currentWheel = level->SoftWheel.get();
    // Raised before Activate, so that the callback clears it even if it runs at once. Until then
    // spin requests are dropped; with no free wheel the flag is cleared directly.
    _animInProgress = true;
    if (auto* b = level->TurnButton.get()) b->Activate();
    if (auto* wheel = level->SoftWheel.get())
        wheel->Activate([this] { _animInProgress = false; });
    else
        _animInProgress = false;
}

// Leaves _wired false, so the next activation can subscribe afresh.
void WheelOfFortuneManager::OnJustBeforeMicroGameDeActivated() {
    // The base drops the ad handler right after this.
    Wire(false);
}

// Common entry for the turn button, the rewarded button and clicks on either wheel.
// _currentIsRewarded, not the sender, decides whether the request is a free spin or asks for the
// ad.
void WheelOfFortuneManager::OnTurnButtonClicked() {
    // A drag on a wheel asks on every move; while the ad is up the answer is still coming.
    if (_animInProgress || _adPending || _closing) return;
    Managers::VibrationManager::Vibrate(HapticKind::SoftImpact);
    if (_currentIsRewarded) {
        // Read before the press, so it tells whether a video was there when the ad was asked for.
        // Without one no answer is awaited, _adPending stays false and the player can press again.
        const bool hadVideo = BC_AdUtility::HasRewardedVideo();
        OnRewardedPressed();
        _adPending = hadVideo;
        return;
    }
    auto* level = _currentLevel.get();
    auto* wheel = level ? level->SoftWheel.get() : nullptr;
    if (!wheel) return;
    _animInProgress = true;
    // Counted at the start of the spin, so OnTurnComplete already sees this spin included.
    _freeSpinCounter += 1;
    wheel->RotateWheel();
    if (auto* b = level->TurnButton.get()) b->ButtonClicked();
}

// The rewarded spin starts here, not at the button press. An answer for another placement gives
// the buttons back but leaves _adPending alone, and a result other than REWARD lets the player ask
// again. Once the wheel is closing, a late answer is ignored.
void WheelOfFortuneManager::OnRewardedAdWatched(const std::string&, const std::string& from,
                                                AdResult result) {
    if (_closing) return;
    if (from == RewardedPlacement()) _adPending = false;
    SetButtonsActive();
    if (result != AdResult::REWARD || from != RewardedPlacement()) return;
    auto* level = _currentLevel.get();
    auto* wheel = level ? level->RewardedWheel.get() : nullptr;
    if (!wheel) return;
    _animInProgress = true;
    if (auto* b = level->RewardedButton.get()) b->ButtonClicked();
    wheel->RotateWheel();
    // Takes back the SetButtonsActive above for the length of the spin. OnNoThanksClicked does not
    // test _animInProgress, so the flag alone would not hold that button back.
    SetButtonsDeactive();
}

// A prize of -1 marks the slice that carries the item; any other value is scored as a bonus
// amount.
void WheelOfFortuneManager::OnSliceGot(int prize) {
    if (prize != -1) {
        Managers::GameDataManager::OnBonusGameScored(prize);
        return;
    }
    auto* items = Items();
    if (!items) return;
    // The old selection is lowered to Unlock first. In the reverse order GetSelectedItem could
    // already return the new item, which would then lose its selection.
    items->SetItemData(_miniGameType, items->GetSelectedItem(_miniGameType),
                       Managers::ItemStatus::Unlock);
    items->SetItemData(_miniGameType, _itemToChange, Managers::ItemStatus::Selected);
}

void WheelOfFortuneManager::OnTurnComplete() {
    auto* level = _currentLevel.get();
    if (!level) return;
    if (_currentIsRewarded) {
        Close(true);
        return;
    }
    // With a chance of 3, the first two spins skip this block and just clear _animInProgress; the
    // third brings the rewarded wheel. The value must be at least 1, as the counter is already 1
    // when the first spin ends.
    if (_freeSpinCounter == _wheelTurnChance) {
        if (auto* b = level->TurnButton.get()) b->Deactivate();
        // Runs once the free wheel is gone, so it reads the level again. _animInProgress stays set
        // through the whole change, from the last free spin until ready.
        auto finish = [this] {
            auto* lv = _currentLevel.get();
            if (!lv) return;
            if (auto* b = lv->RewardedButton.get()) b->Activate();
            if (auto* b = lv->NoThanksButton.get()) b->Activate();
            // Set before the wheel has finished appearing, so a refusal during that time closes
            // the right wheel.
            _currentWheel = lv->RewardedWheel.get();
            // Both flags change together: from the first accepted request on, a spin means the
            // rewarded one.
            auto ready = [this] {
                _currentIsRewarded = true;
                _animInProgress = false;
            };
            if (auto* wheel = lv->RewardedWheel.get())
                wheel->Activate(ready);
            else
                ready();
        };
        if (auto* wheel = level->SoftWheel.get())
            wheel->Deactivate(finish);
        else
            finish();
        BC_AnalyticsUtility::SendEvent("GD_Wheel_LastSpin_Completed", true, true);
        return;
    }
    _animInProgress = false;
}

void WheelOfFortuneManager::OnNoThanksClicked() {
    if (_closing) return;
    SetButtonsDeactive();
    HandleNoThanksButtonEvent();
    Close(false);
}

// Latches _closing, so a second ending cannot report the result twice. The result is copied into
// done, which may run after this method has returned; a missing or inactive wheel has nothing to
// animate, so done runs at once.
void WheelOfFortuneManager::Close(bool rewardedWatched) {
    if (_closing) return;
    _closing = true;
    auto done = [this, rewardedWatched] { HandleMicroGameClosing(rewardedWatched); };
    if (auto* wheel = _currentWheel.get(); wheel && wheel->gameObject()->activeInHierarchy())
        wheel->Deactivate(done);
    else
        done();
}

void WheelOfFortuneManager::HandleRewardedButtonEvent() {
    BC_AnalyticsUtility::SendEvent("UI_Button_Rewarded_SpinMega", true, true);
}

void WheelOfFortuneManager::HandleNoThanksButtonEvent() {
    BC_AnalyticsUtility::SendEvent("UI_Button_SpinMega_NoThanks", true, true);
}

void WheelOfFortuneManager::SetButtonsActive() {
    auto* level = _currentLevel.get();
    if (!level) return;
    for (auto* b :
         {level->TurnButton.get(), level->NoThanksButton.get(), level->RewardedButton.get()})
        if (b) b->Enable();
}

void WheelOfFortuneManager::SetButtonsDeactive() {
    auto* level = _currentLevel.get();
    if (!level) return;
    for (auto* b :
         {level->TurnButton.get(), level->NoThanksButton.get(), level->RewardedButton.get()})
        if (b) b->Disable();
}

}  // namespace GameMechBehaviours::MicroGames
