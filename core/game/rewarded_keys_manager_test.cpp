/*
 * Plays the key flow on a built level: a key comes from a tap, a raised event or the minigame, and
 * the tests follow the key count, the slots, the chest room and the moment the level reports its
 * end. The fixture adds bubble, slots and room before the scene starts, then steps a few frames so
 * the bubble is up. Earlier levels are imitated by raising the bubble event and putting this
 * level's stored count back to 0. Times are read from the unscaled clock, because the open room
 * holds the time scale at 0.
 */
#include "core/game/rewarded_keys_manager.h"

#include <gtest/gtest.h>

#include "core/game/base_chest_behaviour.h"
#include "core/game/game_config.h"
#include "core/game/game_data_manager.h"
#include "core/meta_services/chest_opening_meta_mini_game_manager.h"
#include "core/meta_services/floating3d_rewarded_key_bubble_overlay_ui.h"
#include "core/meta_services/floating3d_rewarded_key_bubble_ui_element.h"
#include "core/meta_services/key_slots_rect3d_overlay_ui.h"
#include "core/testing/meta_parts.h"
#include "core/testing/mini_game_scene.h"
#include "core/ui/testing/ui_test_kit.h"
#include "core/ui/ui_manager.h"
#include "engine/core/world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/testing/expect_error.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"

namespace {

using core::testing::MiniGameScene;
using Managers::RewardedKeysManager;
using UI::Testing::Author;

// A key level (letter B) of the test minigame, with the key bubble, the three key slots and a
// one-chest room under the key manager.
class RewardedKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameConfig::SetKeyUsingGames({"B"});
        s.SetLevels({LevelIDs::Ba, LevelIDs::Bb}, MiniGameTypes::NotTheFather);
        BuildBubble();
        BuildSlots();
        // SetUp runs after construction, so a derived fixture's override decides here; the same
        // call in a constructor would reach only this class's version.
        if (WithRoom()) BuildRoom();
        s.Start();
        s.scene.ui->OpenOverlay(OverlayTypes::KeySlotsRect3DOverlayUI);
        tw.StepFrames(3);  // the bubble comes one physics step into the play phase
        s.current()->Finished.Add([this](bool, const auto&) { finishedAt.push_back(Now()); });
    }
    virtual bool WithRoom() const { return true; }
    void BuildBubble() {
        auto b = core::testing::AddKeyBubble(s.scene);
        bubbleOverlay = b.overlay;
        bubble = b.bubble;
        bubbleKey = b.key;
    }
    void BuildSlots() {
        auto k = core::testing::AddKeySlots(s.scene);
        slots = k.overlay;
        slotKeys = k.activeKeys;
    }
    void BuildRoom() {
        // The room has to sit under the key manager's own object, since that is where the manager
        // looks for it.
        auto* manager = s.scene.root->GetComponentInChildren<RewardedKeysManager>(true);
        room = core::testing::AddChestRoom(tw, manager->gameObject(), 1, 1).room;
    }
    // Two keys saved in earlier levels, this level's key still to give.
    void HoldTwoKeys() {
        // Each raise adds one key, so two give a count of 2. The level's own count is then
        // cleared; left as it was, the level would read as collected and have no third key to
        // give.
        RewardedKeysManager::BubblePopped.Raise();
        RewardedKeysManager::BubblePopped.Raise();
        engine::PlayerPrefs::SetInt(RewardedKeysManager::kThisLevelCollectedKeyCountKey, 0);
        // A fatal assertion in a helper ends only the helper; the calling test records the failure
        // and goes on.
        ASSERT_EQ(Managers::GameDataManager::KeyCount(), 2);
    }
    // Unscaled time keeps running while the chest room freezes the game, so intervals across the
    // freeze can be measured.
    double Now() const { return static_cast<double>(engine::Time::unscaledTime()); }
    engine::GameObject* MiniGameCameraObject() const {
        return s.current()->MiniGameCamera()->gameObject();
    }

    engine::testing::TestWorld tw;
    // Built on tw and declared after it, so it is destroyed first, while the world still exists.
    MiniGameScene s{tw};
    UI::Overlays::Floating3DRewardedKeyBubbleOverlayUI* bubbleOverlay = nullptr;
    UI::Overlays::Floating3DRewardedKeyBubbleUIElement* bubble = nullptr;
    engine::GameObject* bubbleKey = nullptr;
    UI::Overlays::KeySlotsRect3DOverlayUI* slots = nullptr;
    std::vector<engine::GameObject*> slotKeys;
    // Stays null in a fixture whose WithRoom is false.
    ChestOpeningMetaMiniGameManager* room = nullptr;
    std::vector<double> finishedAt;
};

TEST_F(RewardedKeysTest, TheFirstKeyGoesToSlotZeroAndTheLevelEndsAtOnce) {
    ASSERT_TRUE(s.scene.ui->IsOverlayOpen(OverlayTypes::Floating3DRewardedKeyOverlayUI));
    EXPECT_TRUE(RewardedKeysManager::ThisLevelHasKeys());
    engine::PointerEventData tap;
    bubble->OnPointerDown(tap);
    EXPECT_EQ(Managers::GameDataManager::KeyCount(), 1);
    EXPECT_EQ(RewardedKeysManager::CollectedKeyCountOnThisLevel(), 1);
    EXPECT_FALSE(bubbleKey->activeSelf());
    // The count has already changed at the tap; the second gives the key time to fly into its
    // slot.
    tw.StepSeconds(1);
    EXPECT_TRUE(slotKeys[0]->activeSelf());
    EXPECT_FALSE(slotKeys[1]->activeSelf());

    // This level's key is already collected, so the check adds none: the count stays 1 and the
    // action runs within the call.
    int ran = 0;
    RewardedKeysManager::CheckKeysAndDo([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(Managers::GameDataManager::KeyCount(), 1);
}

// One raise leaves one saved key, and clearing the level's count makes the bubble's key due again.
// The check hands it out itself, 1 + 1 = 2, and since that is short of three the action runs
// before the call returns, with the game never frozen.
TEST_F(RewardedKeysTest, AnUnpoppedBubbleWithOneKeySavedGivesTheSecondAndRunsAtOnce) {
    RewardedKeysManager::BubblePopped.Raise();
    engine::PlayerPrefs::SetInt(RewardedKeysManager::kThisLevelCollectedKeyCountKey, 0);
    int ran = 0;
    RewardedKeysManager::CheckKeysAndDo([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(Managers::GameDataManager::KeyCount(), 2);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

// Winning settles the unpopped bubble: 2 + 1 = 3 keys open the room, which spends them, so the
// count reads 0 while it is open. The level's end is held back until the room has closed and the
// delay after it has passed.
TEST_F(RewardedKeysTest, TwoKeysAtTheEndOpenTheChestRoomAndFinishedFollowsOneSecondAfter) {
    HoldTwoKeys();
    int opened = 0, closed = 0;
    RewardedKeysManager::RewardedGameOpened.Add([&] { ++opened; });
    RewardedKeysManager::RewardedGameClosed.Add([&] { ++closed; });
    s.current()->Win();
    tw.StepSeconds(2);

    // The room is open: the game frozen, the minigame's view off.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_FALSE(MiniGameCameraObject()->activeSelf());
    EXPECT_FALSE(s.current()->MiniGameCanvas()->enabled());
    EXPECT_TRUE(room->gameObject()->activeSelf());
    ASSERT_NE(RewardedKeysManager::Instance()->transformSyncWrapper(), nullptr);
    EXPECT_TRUE(RewardedKeysManager::Instance()->transformSyncWrapper()->HasActiveTween());
    EXPECT_EQ(Managers::GameDataManager::KeyCount(), 0);
    EXPECT_TRUE(finishedAt.empty());

    tw.StepSeconds(5);  // the room takes its time; nothing moves on meanwhile
    EXPECT_TRUE(finishedAt.empty());

    room->ChestGameFinished.Raise();
    // Taken before any frame is stepped, so it marks the start of the closing transition. Time
    // scale, sync loop and analytics event are checked at this same moment, as they must not wait
    // for the transition.
    const double closing = Now();
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(RewardedKeysManager::Instance()->transformSyncWrapper()->HasActiveTween());
    EXPECT_EQ(s.scene.services.analytics().Count("UI_Screen_ChestRoom_Close"), 1);
    // 0.6 s is just past the 0.5 s transition: the view is back and the closed event raised, but
    // the 1 s delay still holds the level's end.
    tw.StepSeconds(0.6);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(MiniGameCameraObject()->activeSelf());
    EXPECT_TRUE(s.current()->MiniGameCanvas()->enabled());
    EXPECT_TRUE(finishedAt.empty());
    tw.StepSeconds(1.5);
    ASSERT_EQ(finishedAt.size(), 1u);
    // The transition and the delay run one after the other, 1.5 s in all; the tolerance leaves
    // room for whole frames.
    EXPECT_NEAR(finishedAt[0] - closing, 0.5 + 1.0, 0.05);
}

class RewardedKeysWithoutRoomTest : public RewardedKeysTest {
protected:
    bool WithRoom() const override { return false; }
};

// Without a room the third key must not leave the game stuck: the keys are spent, opening and
// closed are raised but not opened, and the minigame's view stays on.
TEST_F(RewardedKeysWithoutRoomTest, TheThirdKeyIsSpentWithoutFreezingAndTheLevelEnds) {
    engine::testing::ExpectError expected(
        "RewardedKeysManager: no chest room under the key manager");
    HoldTwoKeys();
    int opening = 0, opened = 0, closed = 0;
    RewardedKeysManager::RewardedGameOpening.Add([&] { ++opening; });
    RewardedKeysManager::RewardedGameOpened.Add([&] { ++opened; });
    RewardedKeysManager::RewardedGameClosed.Add([&] { ++closed; });
    s.current()->Win();
    // Stops at the frame that raises the opening event, so the checks below see the state before
    // the 1 s delay has run out; the limit of 300 keeps a failure from looping forever.
    for (int frame = 0; frame < 300 && opening == 0; ++frame) tw.StepFrame();
    EXPECT_EQ(tw.log().Count("no chest room"), 1);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(Managers::GameDataManager::KeyCount(), 0);
    EXPECT_EQ(opening, 1);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(MiniGameCameraObject()->activeSelf());
    // As after a room that closed: the level's end follows a second later.
    EXPECT_TRUE(finishedAt.empty());
    tw.StepSeconds(1.1);
    EXPECT_EQ(finishedAt.size(), 1u);
}

// The freeze is checked straight after the raise, with no frame stepped, while the opened event
// gets a second for the transition.
TEST_F(RewardedKeysTest, KeysCollectedByTheMinigameItselfCountTooAndTheThirdOpensTheRoom) {
    HoldTwoKeys();
    int opened = 0;
    RewardedKeysManager::RewardedGameOpened.Add([&] { ++opened; });
    Managers::MiniGameSystemManager::MiniGameInGameKeyCollected.Raise({100, 200, 0},
                                                                      engine::Quaternion(1, 0, 0, 0));
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    tw.StepSeconds(1);
    EXPECT_EQ(opened, 1);
}

// The flags sort the money: 120 is free and primary, 30 is free and secondary, and 500 is left out
// of both sums.
TEST_F(RewardedKeysTest, FreeChestMoneySumsForTheRunAndIsReportedAtEachClose) {
    BaseChestBehaviour::ChestOpened.Raise(120, false, true);
    BaseChestBehaviour::ChestOpened.Raise(500, true, true);  // bought with an ad: not counted
    BaseChestBehaviour::ChestOpened.Raise(30, false, false);
    EXPECT_EQ(RewardedKeysManager::SessionScoreOnlyNonRewarded(), 120);
    EXPECT_EQ(RewardedKeysManager::SessionSecondaryScoreOnlyNonRewarded(), 30);
    auto* keys = RewardedKeysManager::Instance();
    keys->OpenChestGame();
    tw.StepSeconds(1);
    keys->CloseChestGame();
    // Falls between the two closes, so the second report shows 120 + 80 = 200 only if closing the
    // room leaves the sums standing.
    BaseChestBehaviour::ChestOpened.Raise(80, false, true);
    keys->OpenChestGame();
    tw.StepSeconds(1);
    keys->CloseChestGame();
    auto& analytics = s.scene.services.analytics();
    ASSERT_EQ(analytics.Count("UI_Screen_ChestRoom_Close"), 2);
    const auto* last = analytics.Last("UI_Screen_ChestRoom_Close");
    EXPECT_EQ(*last->parameters->Find("TotalPrimaryMoney")->get<int>(), 200);
    EXPECT_EQ(*last->parameters->Find("TotalSecondaryMoney")->get<int>(), 30);
}

TEST_F(RewardedKeysTest, ALevelWithoutKeysClosesTheBubbleAndRunsTheActionAtOnce) {
    // The level's letter is no longer among the key games, so neither the bubble nor the check may
    // give a key.
    GameConfig::SetKeyUsingGames({"Z"});
    s.levels()->LoadNextLevel();
    Managers::LevelManager::FrontMicroGameFinished.Raise();
    EXPECT_FALSE(s.scene.ui->IsOverlayOpen(OverlayTypes::Floating3DRewardedKeyOverlayUI));
    int ran = 0;
    RewardedKeysManager::CheckKeysAndDo([&] { ++ran; });
    // An empty function must be accepted too; calling it would throw.
    RewardedKeysManager::CheckKeysAndDo({});
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(Managers::GameDataManager::KeyCount(), 0);
}

}  // namespace
