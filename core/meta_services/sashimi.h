#pragma once
// An item offer: a rewarded ad wins the minigame's next item.
#include "core/meta_services/item_offer_micro_game.h"

namespace GameMechBehaviours::MicroGames {

class Sashimi : public ItemOfferMicroGame {
    ENGINE_COMPONENT(Sashimi)
protected:
    void HandleRewardedButtonEvent() override;
    void HandleNoThanksButtonEvent() override;
};

}  // namespace GameMechBehaviours::MicroGames
