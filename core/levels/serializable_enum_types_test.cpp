/*
 * Checks that the enumerations can be looked up by type name without any set-up in the test,
 * relying on the registration done at program start.
 */
#include <gtest/gtest.h>

#include "core/levels/level_ids.h"
#include "core/levels/mini_game_types.h"
#include "core/ui/ui_types.h"
#include "core/util/serializable_enum.h"
#include "engine/haptics/haptic_kind.h"

namespace {

using Utilities::SerializableEnum;

TEST(SerializableEnumTypesTest, TheGamesEnumerationsAreKnownByName) {
    EXPECT_EQ(SerializableEnum(1, "MiniGameTypes").As<MiniGameTypes>(), MiniGameTypes::IDFather);
    EXPECT_EQ(SerializableEnum(0, "LevelIDs").As<LevelIDs>(), LevelIDs::Aa);
    // HapticKind belongs to the engine, yet it is found by name just like the game's own types.
    EXPECT_EQ(SerializableEnum(5, "HapticKind").As<engine::HapticKind>(),
              engine::HapticKind::MediumImpact);
    // Positions, not values: the third popup kind is 4.
    EXPECT_EQ(SerializableEnum(2, "PopupTypes").As<PopupTypes>(), PopupTypes::SecondChanceSkipPopup);
}

}  // namespace
