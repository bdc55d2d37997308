#pragma once
// The item offer that asks a price in primary money instead of an ad: it opens only for a
// minigame that names a price and a player who can pay it.
#include "core/meta_services/sashimi.h"

namespace GameMechBehaviours::MicroGames {

class SashimiWithMoney : public Sashimi {
    ENGINE_COMPONENT(SashimiWithMoney)
public:
    bool CheckMicroGameCanBeOpened(bool hasRewardedObjects, MiniGameTypes miniType,
                                   bool frontMicroGame, bool is2D, bool is3D, int prize,
                                   bool restarted) override;
    void OnRewardedPressed() override;

    int Prize() const { return _prize; }

    void Reflect(engine::Fields& f) override;

protected:
    void OnJustBeforeMicroGameActivated() override;
    void HandleRewardedButtonEvent() override;
    void HandleNoThanksButtonEvent() override;

    engine::Ref<engine::Text> _moneyText;
    int _prize = 0;
};

}  // namespace GameMechBehaviours::MicroGames
