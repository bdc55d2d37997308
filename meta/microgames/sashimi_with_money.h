#pragma once
// The item offer that also asks a price: it opens only for a minigame that names one and a
// player who can pay it.
#include "meta/microgames/sashimi.h"

namespace GameMechBehaviours::MicroGames {

class SashimiWithMoney : public Sashimi {
    ENGINE_COMPONENT(SashimiWithMoney)
public:
    bool CheckMicroGameCanBeOpened(bool hasRewardedObjects, MiniGameTypes miniType,
                                   bool frontMicroGame, bool is2D, bool is3D, int prize,
                                   bool restarted) override;
};

}  // namespace GameMechBehaviours::MicroGames
