#pragma once
// The wheel of fortune: it opens on every level that was not restarted. The player spins a free
// wheel (once by default) for money, then a rewarded wheel for an ad, whose main slice carries
// one of the minigame's locked items when there is one; or declines it. A spin request while a
// spin, a wheel change or the ad runs is ignored, and the wheel closes once.
#include <vector>

#include "core/levels/micro_game_manager.h"

namespace GameMechBehaviours::MicroGames {

class Wheel;
class WheelOfFortuneLevelManager;

class WheelOfFortuneManager : public MiniGames::MicroGameManager {
    ENGINE_COMPONENT(WheelOfFortuneManager)
public:
    bool CheckMicroGameCanBeOpened(bool hasRewardedObjects, MiniGameTypes miniType,
                                   bool frontMicroGame, bool is2D, bool is3D, int prize,
                                   bool restarted) override;
    void OnRewardedAdWatched(const std::string& unitid, const std::string& from,
                             AdResult result) override;
    void OnNoThanksClicked() override;

    void OnTurnButtonClicked();
    void OnTurnComplete();
    void OnSliceGot(int prize);

    Wheel* CurrentWheel() const;
    WheelOfFortuneLevelManager* CurrentLevel() const;
    bool CurrentIsRewarded() const { return _currentIsRewarded; }
    bool AnimInProgress() const { return _animInProgress; }
    int ItemToChange() const { return _itemToChange; }

    void Reflect(engine::Fields& f) override;

protected:
    void OnJustBeforeMicroGameActivated() override;
    void OnJustAfterMicroGameActivated() override;
    void OnJustBeforeMicroGameDeActivated() override;
    void OnJustAfterMicroGameDeActivated() override {}
    void HandleRewardedButtonEvent() override;
    void HandleNoThanksButtonEvent() override;
    void SetButtonsActive() override;
    void SetButtonsDeactive() override;

private:
    void Wire(bool on);
    void Close(bool rewardedWatched);

    std::vector<engine::Ref<WheelOfFortuneLevelManager>> _fortuneLevels;
    engine::Ref<Wheel> _currentWheel;
    bool _currentIsRewarded = false;
    bool _animInProgress = false;
    int _freeSpinCounter = 0;
    engine::Ref<WheelOfFortuneLevelManager> _currentLevel;
    int _itemToChange = 0;
    int _wheelTurnChance = 1;
    // The rewarded spin's ad was asked for and has not answered yet.
    bool _adPending = false;
    bool _closing = false;
    bool _wired = false;
};

}  // namespace GameMechBehaviours::MicroGames
