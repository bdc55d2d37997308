#pragma once
// A rewarded money bubble drifting over the minigame: a tap offers a rewarded ad (placement
// "MoneyBubble" plus its overlay's kind); a watched ad pays 500 through RewardedWatched, which
// saved progress books. The bubble of the secondary-money overlay pays secondary money.
#include <string>

#include "core/levels/feedback_type.h"
#include "core/ui/overlays/floating3d_item_overlay_ui_element.h"
#include "core/ui/ui_types.h"
#include "engine/core/event.h"
#include "services/ads/ad_result.h"

namespace UI::Overlays {

class Floating3DRewardedMoneyBubbleUIElement : public Floating3DItemOverlayUIElement {
    ENGINE_COMPONENT(Floating3DRewardedMoneyBubbleUIElement)
public:
    static constexpr int kRewardAmount = 500;
    static constexpr const char* kPlacementPrefix = "MoneyBubble";

    // (amount, secondary money, feedback)
    static engine::Event<int, bool, const FeedbackList&> RewardedWatched;

    // The overlay kind the bubble belongs to (the primary one when it sits under none).
    OverlayTypes OverlayKind() const;
    std::string Placement() const;
    bool IsSecondary() const;

    void OnRewardedAdWatched(const std::string& unitid, const std::string& from, AdResult result);
    void OnDestroy() override;

protected:
    void OnTappedOnTheItem() override;
    void OnHitToBorder() override {}

private:
    void SetAdHandler(bool subscribed);
    bool _adHandlerSubscribed = false;
};

}  // namespace UI::Overlays
