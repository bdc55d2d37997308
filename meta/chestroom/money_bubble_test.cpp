/*
 * Exercises two floating money bubbles, primary and secondary, from a tap through a rewarded ad to
 * the payout and the closing pop. The fixture wires both into one scene and opens both overlays,
 * so a test starts with two tappable bubbles. Tests tap, answer the ad through the recording ad
 * service or by raising the ad event directly, then read the money totals, the block flag, the
 * collider and the recorded triggers. Both bubbles hear the same ad event, so the placement string
 * in it decides which one pays.
 */
#include <gtest/gtest.h>

#include "core/game/game_data_manager.h"
#include "core/testing/meta_parts.h"
#include "core/testing/mini_game_scene.h"
#include "core/ui/floating3d_rewarded_money_bubble_ui_element.h"
#include "core/ui/ui_manager.h"
#include "core/util/anim_event_trigger_detector.h"
#include "engine/physics/sphere_collider.h"
#include "engine/testing/recording_animator.h"
#include "engine/ui/text.h"
#include "core/meta_services/floating3d_rewarded_money_bubble_overlay_ui.h"
#include "services/ads/bc_ad_utility.h"

namespace {

using core::testing::MiniGameScene;
using UI::Overlays::Floating3DRewardedMoneyBubbleUIElement;
using UI::Testing::Author;

constexpr OverlayTypes kPrimary = OverlayTypes::Floating3DRewardedPrimaryMoneyOverlayUI;
constexpr OverlayTypes kSecondary = OverlayTypes::Floating3DRewardedSecondaryMoneyOverlayUI;

// Non-owning pointers to the parts of one bubble; they are good only while the fixture's world is
// alive.
struct MoneyBubble {
    UI::Overlays::Floating3DRewardedMoneyBubbleOverlayUI* overlay = nullptr;
    Floating3DRewardedMoneyBubbleUIElement* bubble = nullptr;
    engine::SphereCollider* collider = nullptr;
    engine::testing::RecordingAnimator* animator = nullptr;
    Utilities::AnimEventTriggerDetector* relay = nullptr;
};

// Overlay and bubble live on separate objects, and the overlay finds its bubble only through the
// authored reference "b". The same kind is written into both, which ties the overlay that opens to
// the money that is paid.
MoneyBubble AddMoneyBubble(UI::Testing::GameScene& scene, OverlayTypes kind) {
    MoneyBubble m;
    auto* overlayObject = scene.UI(ToString(kind), scene.overlays, false);
    m.overlay = overlayObject->AddComponent<UI::Overlays::Floating3DRewardedMoneyBubbleOverlayUI>();
    auto* bubbleObject = scene.tw.Make(ToString(kind) + "Bubble", scene.floatingParent);
    // The bubble begins inactive, the state the tests also expect after its overlay closes, and
    // its fields are authored while it is still hidden.
    bubbleObject->SetActive(false);
    m.bubble = bubbleObject->AddComponent<Floating3DRewardedMoneyBubbleUIElement>();
    m.collider = bubbleObject->AddComponent<engine::SphereCollider>();
    m.animator = bubbleObject->AddComponent<engine::testing::RecordingAnimator>();
    m.relay = bubbleObject->AddComponent<Utilities::AnimEventTriggerDetector>();
    Author(m.overlay, {{"_type", ToString(kind)}, {"Floating3DItemOverlayUiElement", "b"}},
           {{"b", m.bubble}});
    // One collider fills both `_collider` and the one-entry `_colliders` list, so a single
    // enabled() check covers both fields.
    Author(m.bubble,
           {{"_moneyBubbleType", ToString(kind)},
            {"_animator", "a"},
            {"_animEventTriggerDetector", "r"},
            {"_collider", "c"},
            {"_colliders", {"c"}}},
           {{"a", m.animator}, {"r", m.relay}, {"c", m.collider}});
    return m;
}

class MoneyBubbleTest : public ::testing::Test {
protected:
    // Wiring comes before s.Start() and opening after it, so the scene starts with complete
    // references and the overlays open on a running scene.
    void SetUp() override {
        feedbackText = core::testing::AddFeedback(s.scene);
        primary = AddMoneyBubble(s.scene, kPrimary);
        secondary = AddMoneyBubble(s.scene, kSecondary);
        s.Start();
        s.scene.ui->OpenOverlay(kPrimary);
        s.scene.ui->OpenOverlay(kSecondary);
    }
    // Calls the handler directly, with no hit test against the collider. A disabled collider
    // therefore does not stop this tap; what holds it back is the bubble's own blocking.
    void Tap(const MoneyBubble& m) {
        engine::PointerEventData data;
        m.bubble->OnPointerDown(data);
    }
    // Has to match the name the bubble hands to the ad service, or results raised with it would
    // reach no bubble. The first test compares the two.
    static std::string Placement(OverlayTypes kind) { return "MoneyBubble" + ToString(kind); }
    // Skips the ad service, so a result can arrive for a bubble that was never tapped or is
    // already closed.
    void Result(OverlayTypes kind, AdResult result) {
        BC_AdUtility::OnRewardedAdWatched.Raise("unit", Placement(kind), result);
    }
    MoneyBubble& Of(OverlayTypes kind) { return kind == kPrimary ? primary : secondary; }

    engine::testing::TestWorld tw;
    // Has to stay below tw: members are constructed in declaration order and this one is built
    // from tw.
    MiniGameScene s{tw};
    engine::Text* feedbackText = nullptr;
    MoneyBubble primary, secondary;
};

class MoneyBubbleKindTest : public MoneyBubbleTest,
                            public ::testing::WithParamInterface<OverlayTypes> {};

TEST_P(MoneyBubbleKindTest, AWatchedAdPaysExactlyFiveHundredOfItsMoneyAndThePopClosesIt) {
    const OverlayTypes kind = GetParam();
    MoneyBubble& m = Of(kind);
    // Totals are compared as differences from these starting values, so the test does not depend
    // on the money a scene starts with.
    const int score = Managers::GameDataManager::Score();
    const int secondaryScore = Managers::GameDataManager::SecondaryScore();
    Tap(m);
    auto& ads = s.scene.services.ads();
    ASSERT_EQ(ads.Count("ShowRewardedVideo"), 1);
    EXPECT_EQ(ads.calls().back().from, Placement(kind));
    const auto* sent = s.scene.services.analytics().Last("GD_Rewarded_PrizeBalloon_Pop");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(*sent->parameters->Find("Type")->get<std::string>(),
              kind == kPrimary ? "Primary" : "Secondary");
    ads.FinishRewarded(AdResult::REWARD);

    // Each kind must leave the other money untouched: the primary bubble gives +500 and 0, the
    // secondary 0 and +500.
    const bool paysSecondary = kind == kSecondary;
    EXPECT_EQ(Managers::GameDataManager::Score() - score, paysSecondary ? 0 : 500);
    EXPECT_EQ(Managers::GameDataManager::SecondaryScore() - secondaryScore,
              paysSecondary ? 500 : 0);
    EXPECT_TRUE(m.animator->WasTriggered("Pop"));
    EXPECT_FALSE(m.collider->enabled());
    EXPECT_TRUE(m.bubble->IsBlocked());
    EXPECT_TRUE(s.scene.ui->IsOverlayOpen(kind)) << "until the pop animation ends";

    // Stands in for the event at the end of the pop animation. Payment has already happened by
    // now; this step only closes the overlay and hides the bubble.
    m.relay->OnAnimEventNonParam();
    EXPECT_FALSE(s.scene.ui->IsOverlayOpen(kind));
    EXPECT_FALSE(m.bubble->gameObject()->activeSelf());
    Result(kind, AdResult::REWARD);  // closed: not listening
    EXPECT_EQ(Managers::GameDataManager::Score() + Managers::GameDataManager::SecondaryScore(),
              score + secondaryScore + 500);

    // Reopened at a later level, it can be tapped and paid again.
    s.scene.ui->OpenOverlay(kind);
    EXPECT_FALSE(m.bubble->IsBlocked());
    EXPECT_TRUE(m.collider->enabled());
    Tap(m);
    EXPECT_EQ(ads.Count("ShowRewardedVideo"), 2);
    ads.FinishRewarded(AdResult::REWARD);
    // The sum of both totals serves either kind: 500 from the first ad, 0 from the result raised
    // while closed, 500 from the second.
    EXPECT_EQ(Managers::GameDataManager::Score() + Managers::GameDataManager::SecondaryScore(),
              score + secondaryScore + 1000);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MoneyBubbleKindTest, ::testing::Values(kPrimary, kSecondary),
                         [](const auto& info) { return ToString(info.param); });

TEST_F(MoneyBubbleTest, WithoutAVideoEveryTapSaysSoAndStaysTappable) {
    s.scene.services.ads().rewardedReady = false;
    for (int i = 0; i < 2; ++i) {
        // Cleared on each pass, so the second tap has to write the message anew instead of passing
        // on the first one's text.
        feedbackText->set_text("");
        Tap(primary);
        EXPECT_EQ(feedbackText->text(), "No video available!");
        EXPECT_FALSE(primary.bubble->IsBlocked());
    }
    EXPECT_EQ(s.scene.services.analytics().Count("GD_Rewarded_PrizeBalloon_Pop"), 2);
    EXPECT_EQ(s.scene.services.ads().Count("ShowRewardedVideo"), 0);
}

TEST_F(MoneyBubbleTest, TheOtherBubblesRewardPaysOnlyItAndRearmsTheWaitingOne) {
    const int score = Managers::GameDataManager::Score();
    const int secondaryScore = Managers::GameDataManager::SecondaryScore();
    Tap(primary);
    ASSERT_TRUE(primary.bubble->IsBlocked());
    // Only the primary was tapped, yet the secondary pays: a bubble goes by the placement in the
    // result, not by whether it asked for an ad. The same event releases the waiting primary
    // without paying it.
    Result(kSecondary, AdResult::REWARD);
    EXPECT_EQ(Managers::GameDataManager::Score(), score);
    EXPECT_EQ(Managers::GameDataManager::SecondaryScore(), secondaryScore + 500);
    EXPECT_FALSE(primary.bubble->IsBlocked()) << "re-armed";
    EXPECT_TRUE(primary.collider->enabled());
    EXPECT_FALSE(primary.animator->WasTriggered("Pop"));
}

TEST_F(MoneyBubbleTest, AnAdThatDoesNotPayRearmsTheBubble) {
    // One bubble goes through all three results in turn, so each pass also proves that the one
    // before left it tappable.
    for (AdResult result : {AdResult::CLOSE, AdResult::ERROR, AdResult::NONE}) {
        Tap(primary);
        ASSERT_TRUE(primary.bubble->IsBlocked());
        s.scene.services.ads().FinishRewarded(result);
        EXPECT_FALSE(primary.bubble->IsBlocked());
    }
    EXPECT_FALSE(primary.animator->WasTriggered("Pop"));
}

TEST_F(MoneyBubbleTest, ABorderHitPlaysHit) {
    // Changes just these two fields on the bubble the fixture wired; three simulated seconds at
    // this speed must be enough to reach an edge.
    Author(primary.bubble, {{"_onlyBounceFromEdges", true}, {"_speed", 20.0}});
    primary.bubble->StartFloating();
    tw.StepSeconds(3);
    EXPECT_TRUE(primary.animator->WasTriggered("Hit"));
}

}  // namespace
