#pragma once
// A rewarded money bubble drifting over the minigame: a tap offers a rewarded ad (placement
// "MoneyBubble" plus its overlay's kind); a watched ad pays 500 through RewardedWatched, which
// saved progress books, and the end of the pop animation closes the overlay. Any other result
// makes it tappable again. It listens to ad results only while enabled (its overlay open).
#include <string>
#include <vector>

#include "core/levels/feedback_type.h"
#include "core/ui/overlays/floating3d_item_overlay_ui_element.h"
#include "core/ui/ui_types.h"
#include "engine/core/event.h"
#include "services/ads/ad_result.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine
namespace Utilities {
class AnimEventTriggerDetector;
}

namespace UI::Overlays {

class Floating3DRewardedMoneyBubbleUIElement : public Floating3DItemOverlayUIElement {
    ENGINE_COMPONENT(Floating3DRewardedMoneyBubbleUIElement)
public:
    static constexpr int kRewardAmount = 500;
    static constexpr const char* kPlacementPrefix = "MoneyBubble";
    static constexpr const char* kPopEvent = "GD_Rewarded_PrizeBalloon_Pop";

    // (amount, secondary money, feedback)
    static engine::Event<int, bool, const FeedbackList&> RewardedWatched;

    OverlayTypes MoneyBubbleType() const { return _moneyBubbleType; }
    std::string Placement() const;
    bool IsSecondary() const;
    bool IsBlocked() const { return _blocked; }

    void OnRewardedAdWatched(const std::string& unitid, const std::string& from, AdResult result);

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    void OnTappedOnTheItem() override;
    void OnHitToBorder() override;

private:
    void CloseOverlay();
    void SetCollidersEnabled(bool value);
    void SetAdHandler(bool subscribed);

    OverlayTypes _moneyBubbleType = OverlayTypes::Floating3DRewardedPrimaryMoneyOverlayUI;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<Utilities::AnimEventTriggerDetector> _animEventTriggerDetector;
    std::vector<engine::Ref<engine::Collider>> _colliders;
    bool _blocked = false;
    bool _adHandlerSubscribed = false;
};

}  // namespace UI::Overlays
