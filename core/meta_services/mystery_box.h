#pragma once
// A mystery box: a rewarded ad opens it and wins the minigame's next item.
#include "core/meta_services/item_offer_micro_game.h"

namespace GameMechBehaviours::MicroGames {

class MysteryBox : public ItemOfferMicroGame {
    ENGINE_COMPONENT(MysteryBox)
protected:
    void HandleRewardedButtonEvent() override;
    void HandleNoThanksButtonEvent() override;
};

}  // namespace GameMechBehaviours::MicroGames
