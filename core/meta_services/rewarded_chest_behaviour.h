#pragma once
// The mega chest: it uses no key and opens only for a watched rewarded ad ("RewardedChest"),
// paying from the mega range. After a paid opening it stays shut to taps until the next visit.
#include <string>

#include "core/game/base_chest_behaviour.h"
#include "services/ads/ad_result.h"

class RewardedChestBehaviour : public BaseChestBehaviour {
    ENGINE_COMPONENT(RewardedChestBehaviour)
public:
    static constexpr const char* kPlacement = "RewardedChest";
    static constexpr const char* kClickEvent = "UI_Button_Rewarded_Chest";

    bool IsRewarded() const override { return true; }
    bool IsPrimaryScore() const override { return _isPrimaryScore; }
    bool IsClickBlocked() const { return _clickBlock; }
    void OnClicked() override;
    void ResetChest() override;

    void Reflect(engine::Fields& f) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnRewardedAdWatched(const std::string& unitid, const std::string& from, AdResult result);
    void DropAdHandler();

    bool _isPrimaryScore = true;
    bool _clickBlock = false;
    bool _adHandlerSubscribed = false;
};
