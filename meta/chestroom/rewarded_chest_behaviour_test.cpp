/*
 * Checks the mega chest, which opens for a rewarded ad instead of a key, inside a chest room that
 * also has normal chests. The fixture builds the room under the scene's key manager, starts the
 * scene and records what the static ChestOpened event reports. A test opens the room, taps,
 * finishes the ad through the recording ad service and, where payment matters, fires the "Opened"
 * animation event by hand. Opening and paying are separate steps: the reward sets the "Open"
 * trigger and fixes the amount, while ChestOpened is raised only on the animation event.
 */
#include "core/meta_services/rewarded_chest_behaviour.h"

#include <gtest/gtest.h>

#include <set>

#include "core/game/chest_behaviour.h"
#include "core/game/rewarded_keys_manager.h"
#include "core/meta_services/chest_opening_meta_mini_game_manager.h"
#include "core/meta_services/key_behaviour.h"
#include "core/testing/meta_parts.h"
#include "core/testing/mini_game_scene.h"
#include "core/util/anim_event_trigger_detector.h"
#include "core/util/random.h"
#include "engine/testing/recording_animator.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "services/ads/bc_ad_utility.h"

namespace {

using core::testing::MiniGameScene;
using Managers::RewardedKeysManager;
using UI::Testing::Author;

// A room of four normal chests and the mega chest under the key manager, as the main scene has it.
class MegaChestTest : public ::testing::Test {
protected:
    // The key manager is looked up with inactive objects included, and the room is built beneath
    // it before the scene starts. The callback adds the mega chest while the room is being put
    // together and hands it back, so the room counts it among its chests.
    void SetUp() override {
        s.AddRecordingOverlays({OverlayTypes::KeySlotsRect3DOverlayUI});
        feedbackText = core::testing::AddFeedback(s.scene);
        auto* keys = s.scene.root->GetComponentInChildren<RewardedKeysManager>(true);
        r = core::testing::AddChestRoom(
            tw, keys->gameObject(), 4, 5, [this](engine::GameObject* room) {
                auto* object = tw.Make("MegaChest", room);
                mega = object->AddComponent<RewardedChestBehaviour>();
                megaAnimator = object->AddComponent<engine::testing::RecordingAnimator>();
                auto* relay = object->AddComponent<Utilities::AnimEventTriggerDetector>();
                Author(mega, {{"_animator", "a"}, {"_animEventTriggerDetector", "r"}},
                       {{"a", megaAnimator}, {"r", relay}});
                return std::vector<BaseChestBehaviour*>{mega};
            });
        s.Start();
        // Subscribed once the scene runs; tests read `paid` to tell a chest that has merely begun
        // to open from one that has paid.
        BaseChestBehaviour::ChestOpened.Add([this](int amount, bool rewarded, bool primary) {
            paid.push_back({amount, rewarded, primary});
        });
    }
    void Tap(BaseChestBehaviour* chest) {
        engine::PointerEventData data;
        chest->OnPointerClick(data);
    }
    // Raises the ad event without the ad service, for results that belong to another placement.
    void Result(const std::string& from, AdResult result) {
        BC_AdUtility::OnRewardedAdWatched.Raise("unit", from, result);
    }
    // Plays the part of the last animation event, since these tests drive the chest through a
    // recording animator. Without this call a tapped chest keeps its amount but reports no
    // payment.
    void FinishOpening(BaseChestBehaviour* chest) {
        chest->GetComponent<engine::testing::RecordingAnimator>()->Fire("OnAnimEvent",
                                                                        std::string("Opened"));
    }
    // Counts "Open" triggers rather than asking whether one occurred, so a second opening would
    // show. The comparison adds 1 for a match and 0 otherwise.
    int MegaOpenings() const {
        int n = 0;
        for (const auto& t : megaAnimator->Triggers()) n += t == "Open";
        return n;
    }
    struct Paid {
        int amount;
        bool rewarded, primary;
    };

    engine::testing::TestWorld tw;
    MiniGameScene s{tw};
    engine::Text* feedbackText = nullptr;
    core::testing::ChestRoomParts r;
    RewardedChestBehaviour* mega = nullptr;
    engine::testing::RecordingAnimator* megaAnimator = nullptr;
    std::vector<Paid> paid;
};

TEST_F(MegaChestTest, AWatchedAdOpensItWithoutAKeyAndPaysFromTheMegaRange) {
    r.room->Open();
    Tap(mega);
    // The second tap must add neither an analytics event nor an ad request, which is why both
    // counts below stay at 1.
    Tap(mega);  // waiting for its ad
    auto& ads = s.scene.services.ads();
    EXPECT_EQ(s.scene.services.analytics().Count("UI_Button_Rewarded_Chest"), 1);
    ASSERT_EQ(ads.Count("ShowRewardedVideo"), 1);
    EXPECT_EQ(ads.calls().back().from, "RewardedChest");
    // This is a real REWARD but for another placement, so the chest has to ignore it and go on
    // waiting.
    Result("3MoreKeys", AdResult::REWARD);
    ads.FinishRewarded(AdResult::NONE);  // nothing but its own REWARD opens it...
    EXPECT_EQ(MegaOpenings(), 0);
    EXPECT_FALSE(mega->IsClickBlocked()) << "...and a failed ad frees it";

    Tap(mega);
    ads.FinishRewarded(AdResult::REWARD);
    EXPECT_EQ(MegaOpenings(), 1);
    EXPECT_GE(mega->ContainingMoney(), 750);
    EXPECT_LE(mega->ContainingMoney(), 1500);
    // The ad takes the place of a key, so the player's keys must all still be there.
    for (auto* key : r.keys) EXPECT_FALSE(key->IsUsed());
    Tap(mega);
    EXPECT_EQ(ads.Count("ShowRewardedVideo"), 2) << "stays shut after a paid opening";
    // The amount is already fixed at this point, but nothing is paid until the opening animation
    // reports its end.
    EXPECT_TRUE(paid.empty());
    FinishOpening(mega);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].amount, mega->ContainingMoney());
    EXPECT_TRUE(paid[0].rewarded);
}

TEST_F(MegaChestTest, WithoutAVideoItSaysSoAndStaysTappable) {
    s.scene.services.ads().rewardedReady = false;
    r.room->Open();
    Tap(mega);
    EXPECT_EQ(feedbackText->text(), "No video available!");
    EXPECT_FALSE(mega->IsClickBlocked());
    Tap(mega);
    EXPECT_EQ(s.scene.services.analytics().Count("UI_Button_Rewarded_Chest"), 2);
}

TEST_F(MegaChestTest, MegaAmountsSpanTheWholeRangeAndNoMore) {
    // A fixed seed makes the draws repeatable. 750 to 1500 holds 751 whole amounts, so with even
    // draws each end turns up about ten times in 8000 tries.
    Utilities::Random::SetSeed(11);
    r.room->Open();
    std::set<int> seen;
    for (int i = 0; i < 8000; ++i) {
        // Without the reset the chest would stay shut after its first paid opening and the later
        // taps would draw nothing.
        mega->ResetChest();
        Tap(mega);
        s.scene.services.ads().FinishRewarded(AdResult::REWARD);
        seen.insert(mega->ContainingMoney());
    }
    // The set is sorted, so its first and last entries are the smallest and largest amounts seen;
    // together they pin both ends as inclusive.
    EXPECT_EQ(*seen.begin(), 750);
    EXPECT_EQ(*seen.rbegin(), 1500);
}

TEST_F(MegaChestTest, AnAdLeftUnansweredOpensNothingInTheNextVisit) {
    r.room->Open();
    Tap(mega);
    // Closing the room has to drop the pending request, otherwise the late REWARD below would open
    // the chest in the new visit.
    r.room->Close();
    r.room->Open();
    s.scene.services.ads().FinishRewarded(AdResult::REWARD);  // the earlier ad's result, late
    EXPECT_EQ(MegaOpenings(), 0);
    Tap(mega);
    s.scene.services.ads().FinishRewarded(AdResult::REWARD);
    EXPECT_EQ(MegaOpenings(), 1) << "one result, one opening";
}

TEST_F(MegaChestTest, TheRoomTotalsGrowOverVisitsWithoutMegaMoney) {
    auto* keys = RewardedKeysManager::Instance();
    // Declared outside the loop and never reset, because the reported totals are expected to run
    // on: the second visit must report the sum of both.
    int primary = 0, secondary = 0;
    for (int visit = 0; visit < 2; ++visit) {
        keys->OpenChestGame();
        tw.StepSeconds(1);
        ASSERT_TRUE(r.room->gameObject()->activeSelf());
        for (int i = 0; i < 3; ++i) {
            Tap(r.chests[static_cast<size_t>(i)]);
            FinishOpening(r.chests[static_cast<size_t>(i)]);
            (r.chests[static_cast<size_t>(i)]->IsPrimaryScore() ? primary : secondary) +=
                r.chests[static_cast<size_t>(i)]->ContainingMoney();
        }
        // Opened before the totals are read, so mega money leaking into them would make the
        // comparisons below fail.
        Tap(mega);
        s.scene.services.ads().FinishRewarded(AdResult::REWARD);
        FinishOpening(mega);
        r.watch->Press();
        const auto* more = s.scene.services.analytics().Last("UI_Button_Rewarded_MoreKeys");
        ASSERT_NE(more, nullptr);
        EXPECT_EQ(*more->parameters->Find("PrimaryMoneyEarned")->get<int>(), primary);
        EXPECT_EQ(*more->parameters->Find("SecondaryMoneyEarned")->get<int>(), secondary);
        // The offer of more keys ends without a reward, so the visit goes on to the no-thanks
        // button and closes with the totals unchanged.
        s.scene.services.ads().FinishRewarded(AdResult::CLOSE);
        r.noThanks->Press();
        tw.StepSeconds(1);
        EXPECT_FALSE(r.room->gameObject()->activeSelf());
        const auto* close = s.scene.services.analytics().Last("UI_Screen_ChestRoom_Close");
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(*close->parameters->Find("TotalPrimaryMoney")->get<int>(), primary);
        EXPECT_EQ(*close->parameters->Find("TotalSecondaryMoney")->get<int>(), secondary);
    }
    // Guards against an empty proof: with only one kind of money drawn, the other comparison would
    // merely have matched 0 with 0.
    EXPECT_GT(primary, 0);
    EXPECT_GT(secondary, 0);
}

}  // namespace
