/*
 * Checks the item rows both through the manager and directly in the preferences store, so a wrong
 * key or number shows even where the manager would read back its own mistake. The stored numbers
 * are 0 for Selected, 1 for Unlock and 2 for Lock. A row gets its defaults from Initialize or from
 * the first read of a missing item, and either one writes the whole row, which is why several
 * tests change an item first and then look for it being kept or reset.
 */
#include "core/game/rewarded_object_manager.h"

#include <gtest/gtest.h>

#include "engine/prefs/player_prefs.h"
#include "engine/testing/test_world.h"

namespace {

using engine::PlayerPrefs;
using Managers::ItemStatus;
using Managers::RewardedObjectManager;

class RewardedObjectManagerTest : public ::testing::Test {
protected:
    engine::testing::TestWorld world;
    // Its initializer uses world, so it must stay declared after it: members are built in order of
    // declaration.
    RewardedObjectManager* manager = world.MakeWith<RewardedObjectManager>("RewardedObjectManager");

    // The fallback -1 is no item status, so a missing key cannot pass for Selected, which is
    // stored as 0.
    static int Stored(const char* key) { return PlayerPrefs::GetInt(key, -1); }
};

TEST_F(RewardedObjectManagerTest, FirstRunSelectsItemZeroAndLocksTheRestOfEveryKind) {
    manager->Initialize();
    for (const char* kind :
         {"SlapKing", "RealLifeTinder", "CameramanChase", "SuspiciousPartner", "LieDetector"}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(Stored((std::string(kind) + "_0").c_str()), 0);
        EXPECT_EQ(Stored((std::string(kind) + "_1").c_str()), 2);
        // These kinds have two items each, so the row ends at number 1.
        EXPECT_FALSE(PlayerPrefs::HasKey(std::string(kind) + "_2"));
    }
    EXPECT_EQ(PlayerPrefs::GetString("__RODI__", ""), "True");
    EXPECT_TRUE(RewardedObjectManager::FirstRunInit());

    // A second start writes nothing, so an unlocked item stays unlocked.
    manager->SetItemData(MiniGameTypes::SlapKing, 1, ItemStatus::Unlock);
    // The stored mark makes this call return early; without it the row would be rewritten and item
    // 1 would go from 1 back to 2.
    manager->Initialize();
    EXPECT_EQ(Stored("SlapKing_1"), 1);
}

TEST_F(RewardedObjectManagerTest, TheHighestSelectedItemWins) {
    manager->Initialize();
    EXPECT_EQ(manager->GetSelectedItem(MiniGameTypes::LieDetector), 0);
    manager->SetItemData(MiniGameTypes::LieDetector, 1, ItemStatus::Selected);
    EXPECT_EQ(manager->GetSelectedItem(MiniGameTypes::LieDetector), 1);
    // Selecting item 1 does not deselect item 0. Both hold Selected, and the search from the top
    // down meets 1 first.
    EXPECT_EQ(manager->GetItemData(MiniGameTypes::LieDetector, 0), ItemStatus::Selected);
    // Nothing selected reads as the default.
    manager->SetItemData(MiniGameTypes::LieDetector, 0, ItemStatus::Unlock);
    manager->SetItemData(MiniGameTypes::LieDetector, 1, ItemStatus::Unlock);
    EXPECT_EQ(manager->GetSelectedItem(MiniGameTypes::LieDetector), 0);
}

// Initialize is left out, so a key found here could only come from the lookups. With a count of 0
// the search starts at -1 and its loop never runs.
TEST_F(RewardedObjectManagerTest, KindsWithoutItemsCountZeroAndWriteNothing) {
    EXPECT_EQ(manager->GetItemCount(MiniGameTypes::IDFather), 0);
    EXPECT_EQ(manager->GetItemCount(MiniGameTypes::CameramanChase), 2);
    EXPECT_EQ(manager->GetSelectedItem(MiniGameTypes::IDFather), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("IDFather_0"));
}

// The repair works on the row, not on the one item: reading the deleted item 1 also turns item 0
// from Unlock back to Selected, so stored progress of that kind is lost.
TEST_F(RewardedObjectManagerTest, AMissingItemKeyRewritesItsRow) {
    manager->Initialize();
    manager->SetItemData(MiniGameTypes::CameramanChase, 0, ItemStatus::Unlock);
    PlayerPrefs::DeleteKey("CameramanChase_1");
    EXPECT_EQ(manager->GetItemData(MiniGameTypes::CameramanChase, 1), ItemStatus::Lock);
    EXPECT_EQ(Stored("CameramanChase_0"), 0);
    EXPECT_EQ(Stored("CameramanChase_1"), 2);
}

TEST_F(RewardedObjectManagerTest, AnItemBeyondTheKindsCountKeepsItsOwnKeyAndLeavesTheRowAlone) {
    manager->Initialize();
    manager->SetItemData(MiniGameTypes::SlapKing, 1, ItemStatus::Selected);
    manager->SetItemData(MiniGameTypes::SlapKing, 0, ItemStatus::Unlock);

    // Never written: reads as 0, and asking rewrites no row.
    struct Case {
        MiniGameTypes kind;
        int item;
    };
    // SlapKing has items 0 and 1, so these are the first number past the end, one far beyond it
    // and one below zero. TattooErase has no items, so even 0 is outside.
    const Case unwritten[] = {{MiniGameTypes::SlapKing, 2},
                              {MiniGameTypes::SlapKing, 7},
                              {MiniGameTypes::SlapKing, -1},
                              {MiniGameTypes::TattooErase, 3},
                              {MiniGameTypes::TattooErase, 0}};
    for (auto& c : unwritten) {
        SCOPED_TRACE(::testing::Message() << ToString(c.kind) << " " << c.item);
        EXPECT_EQ(manager->GetItemData(c.kind, c.item), ItemStatus::Selected);
        manager->SetItemDataIfNull(c.kind, c.item);
    }
    // A rewritten row would read 0 and 2 here instead of the 1 and 0 set above.
    EXPECT_EQ(Stored("SlapKing_0"), 1);
    EXPECT_EQ(Stored("SlapKing_1"), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("SlapKing_2"));
    EXPECT_FALSE(PlayerPrefs::HasKey("TattooErase_0"));
    EXPECT_FALSE(PlayerPrefs::HasKey("TattooErase_3"));

    // Written: each reads back its own value and touches only its own key.
    const std::pair<int, ItemStatus> writes[] = {
        {2, ItemStatus::Selected}, {2, ItemStatus::Lock}, {2, ItemStatus::Unlock},
        {5, ItemStatus::Lock},     {2, ItemStatus::Selected}};
    // SetItemData does not check the range, so items 2 and 5 get keys of their own. Item 2 goes
    // through each status, which shows that a later write replaces the earlier one.
    for (auto [item, status] : writes) {
        SCOPED_TRACE(::testing::Message() << "SlapKing " << item << " " << int(status));
        manager->SetItemData(MiniGameTypes::SlapKing, item, status);
        EXPECT_EQ(manager->GetItemData(MiniGameTypes::SlapKing, item), status);
        EXPECT_EQ(Stored("SlapKing_0"), 1);
        EXPECT_EQ(Stored("SlapKing_1"), 0);
    }
    // Item 5 was written before the last write to item 2 and must have kept its value.
    EXPECT_EQ(manager->GetItemData(MiniGameTypes::SlapKing, 5), ItemStatus::Lock);
    // The selection looks only at the kind's own items.
    EXPECT_EQ(manager->GetSelectedItem(MiniGameTypes::SlapKing), 1);
}

// Saved states are found by these exact strings, so a change of format would cut players off from
// what they have stored.
TEST_F(RewardedObjectManagerTest, KeysAreTheKindNameAndTheItemNumber) {
    EXPECT_EQ(RewardedObjectManager::CastItemDataToString(MiniGameTypes::LieDetector, 1),
              "LieDetector_1");
    EXPECT_EQ(RewardedObjectManager::CastItemDataToString(MiniGameTypes::SugarMama, 12),
              "SugarMama_12");
}

}  // namespace
