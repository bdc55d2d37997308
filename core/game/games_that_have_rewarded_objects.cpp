/*
 * Holds the fixed tables of minigame kinds that offer rewarded items.
 */
#include "core/game/games_that_have_rewarded_objects.h"

const std::vector<MiniGameTypes> GamesThatHaveRewardedObjects::RewardedLevelTypes{
    MiniGameTypes::SlapKing,          MiniGameTypes::RealLifeTinder, MiniGameTypes::CameramanChase,
    MiniGameTypes::SuspiciousPartner, MiniGameTypes::LieDetector,
};

// Has the same five kinds as the list above, each with two items; a new kind belongs in both.
const std::map<MiniGameTypes, int> GamesThatHaveRewardedObjects::RewardedLevelTypesItemCount{
    {MiniGameTypes::SlapKing, 2},       {MiniGameTypes::RealLifeTinder, 2},
    {MiniGameTypes::CameramanChase, 2}, {MiniGameTypes::SuspiciousPartner, 2},
    {MiniGameTypes::LieDetector, 2},
};
