/*
 * Plays both second-chance popups with their card templates, and the triple-reward popup beside
 * them. Here the cards' own animations send the keys, so tests step time instead of firing events:
 * 0.6 s brings a card to the point where its buttons work, and 0.5 s more lets a closing animation
 * finish. Results are read from the two class-wide events, the analytics counts and the popup's
 * state. The waits depend on the clip lengths in the templates, so changing a clip can break them.
 */
#include "core/ui/popups/rewarded_option_popup_ui.h"

#include <gtest/gtest.h>

#include "core/game/game_data_manager.h"
#include "core/ui/overlays/feedback_ui.h"
#include "core/ui/popups/rewarded_option_popup_variant_ui.h"
#include "core/ui/popups/x3_collect_popup_ui.h"
#include "core/ui/testing/game_scene.h"
#include "core/util/anim_event_trigger_detector.h"
#include "engine/anim/animator.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/testing/expect_error.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "services/ads/bc_ad_utility.h"

namespace {

using Managers::UIManager;
using UI::Popups::RewardedOptionPopupUI;
using UI::Popups::RewardedOptionPopupVariantUI;
using UI::Testing::Author;

// Builds a scene with the feedback overlay and both popups, the retry and the skip one, each with
// a single card template.
class SecondChancePopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* feedbackObject = scene.UI("FeedBackOverlay", scene.overlays);
        auto* text = scene.UI("Text", feedbackObject)->AddComponent<engine::Text>();
        auto* feedback = feedbackObject->AddComponent<UI::Overlays::FeedbackUI>();
        feedbackText = text;
        Author(feedback, {{"_type", "FeedBackOverlay"}, {"_feedbackText", "text"}},
               {{"text", text}});
        for (auto [type, card] : {std::pair{"SecondChanceRetryPopup", "retry_card"},
                                  std::pair{"SecondChanceSkipPopup", "skip_card"}}) {
            auto* go = scene.UI(type, scene.popups, false);
            auto* popup = go->AddComponent<RewardedOptionPopupUI>();
            Author(popup, {{"_type", type},
                           {"PopupTemplates",
                            {std::string("templates/second_chance/") + card + ".json"}}});
            (std::string(type) == "SecondChanceRetryPopup" ? retry : skip) = popup;
        }
        scene.Start();
        // Both popups raise the same static events, so these counters do not tell which of the two
        // was open.
        RewardedOptionPopupUI::NoThanksClicked.Add([this] { ++noThanks; });
        RewardedOptionPopupUI::WatchRewardedButtonClicked.Add([this] { ++watch; });
    }

    // Opens the popup with card index 0, its one template, and returns the freshly built card, or
    // null if the opening failed.
    RewardedOptionPopupVariantUI* Open(PopupTypes type = PopupTypes::SecondChanceRetryPopup) {
        scene.ui->ChangeToPopup(type, std::any(0));
        auto* popup = type == PopupTypes::SecondChanceRetryPopup ? retry : skip;
        return popup->CurrentPopupObject();
    }
    int Sent(const std::string& name) { return scene.services.analytics().Count(name); }
    bool IsOpen() { return UIManager::ActivePopupType().has_value(); }

    engine::testing::TestWorld tw;
    UI::Testing::GameScene scene{tw};
    RewardedOptionPopupUI* retry = nullptr;
    RewardedOptionPopupUI* skip = nullptr;
    engine::Text* feedbackText = nullptr;
    int noThanks = 0, watch = 0;
};

TEST_F(SecondChancePopupTest, CountdownRunningOutIsANoThanksPress) {
    // The same checks run for a press and for the countdown, since both end in OnNoThanksClicked.
    // The second round reopens the same popup, so the counters are reset first.
    for (bool press : {true, false}) {
        SCOPED_TRACE(press ? "pressed" : "countdown");
        scene.services.analytics().Clear();
        noThanks = 0;
        auto* card = Open();
        ASSERT_NE(card, nullptr);
        // Holds the template's root, the card's parent, so the test can see the whole instance go
        // and not just the card.
        engine::Ref<engine::GameObject> cardRoot(card->transform()->parent()->gameObject());
        EXPECT_FALSE(card->NoThanksButton()->interactable()) << "usable while it opens";
        tw.StepSeconds(0.6);
        ASSERT_TRUE(card->NoThanksButton()->interactable());
        // Without a press the countdown has to run out by 5.6 s after opening, yet so late that
        // the closing animation is still playing then; otherwise the zero check below would fail.
        if (press) card->NoThanksButton()->Press();
        else tw.StepSeconds(5.0);
        EXPECT_EQ(Sent("UI_Button_SecondC_NoThanks"), 1);
        EXPECT_FALSE(card->NoThanksButton()->interactable());
        EXPECT_EQ(noThanks, 0) << "raised before the closing animation ended";
        tw.StepSeconds(0.5);
        EXPECT_EQ(noThanks, 1);
        EXPECT_FALSE(IsOpen());
        // The instance is checked a couple of frames after closing, to give its destruction time
        // to take effect.
        tw.StepFrames(2);
        EXPECT_FALSE(cardRoot) << "the card outlived the popup";
        // Counted again after the end, to show that closing sends no second event.
        EXPECT_EQ(Sent("UI_Button_SecondC_NoThanks"), 1);
        EXPECT_EQ(Sent("UI_Button_SecondChance"), 0);
        const auto* sent = scene.services.analytics().Last("UI_Button_SecondC_NoThanks");
        ASSERT_TRUE(sent && sent->parameters);
        EXPECT_NE(sent->parameters->Find("m_LevelDuration"), nullptr);
    }
}

// Checks the result of the size arithmetic in OnBeforeOpen, then watches the countdown bar that
// the card's animation drives.
TEST_F(SecondChancePopupTest, TheCardIsThePopupsSizeAndItsCountdownRunsDownOnScreen) {
    auto* card = Open();
    ASSERT_NE(card, nullptr);
    auto* popupRect = dynamic_cast<engine::RectTransform*>(retry->transform());
    auto* cardRect = dynamic_cast<engine::RectTransform*>(card->transform());
    ASSERT_TRUE(popupRect && cardRect);
    EXPECT_EQ(cardRect->rect().size(), popupRect->rect().size());
    EXPECT_EQ(cardRect->anchorMin(), engine::Vector2(0.f, 0.f));
    EXPECT_EQ(cardRect->anchorMax(), engine::Vector2(1.f, 1.f));
    EXPECT_EQ(cardRect->localPosition(), engine::Vector3(0.f, 0.f, 0.f));

    // The bar is on the card, drawn, and shrinks from full to nothing as the time runs out.
    auto* bar = card->transform()->Find("Panel/CountdownBar");
    ASSERT_NE(bar, nullptr);
    auto* barRect = dynamic_cast<engine::RectTransform*>(bar);
    ASSERT_NE(barRect, nullptr);
    tw.StepSeconds(0.6);
    EXPECT_TRUE(bar->gameObject()->activeInHierarchy());
    // The full width is read once the opening has ended and serves as the measure for the later
    // check, so the test needs no exact width from the template.
    const float full = barRect->sizeDelta().x;
    EXPECT_GT(full, 300.f);
    tw.StepSeconds(2.5);
    // At 3.1 s the countdown is about half way; the wide band from 30 to 70 percent leaves room
    // for the animation's curve.
    const float half = barRect->sizeDelta().x;
    EXPECT_GT(half, 0.3f * full);
    EXPECT_LT(half, 0.7f * full);
    EXPECT_EQ(noThanks, 0);
    // At 6.1 s both the countdown and the closing animation are over, so the choice has reached
    // the popup.
    tw.StepSeconds(3.0);
    EXPECT_EQ(noThanks, 1) << "the bar's end gives up";
}

// Without a video the card stays open and usable. The message comes back on each press, but the
// analytics event goes out on the first one alone.
TEST_F(SecondChancePopupTest, RetryWithoutVideoTellsEveryTimeButCountsOnce) {
    scene.services.ads().rewardedReady = false;
    auto* card = Open();
    tw.StepSeconds(0.6);
    for (int i = 0; i < 3; ++i) {
        // Overwritten before each press, so a message left by the previous one cannot satisfy the
        // check.
        feedbackText->set_text("");
        card->RetryButton()->Press();
        EXPECT_EQ(feedbackText->text(), "No video available!");
    }
    EXPECT_EQ(Sent("UI_Button_SecondChance"), 1);
    EXPECT_TRUE(card->RetryButton()->interactable());
    EXPECT_TRUE(card->NoThanksButton()->interactable());
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(watch, 0);
}

TEST_F(SecondChancePopupTest, RetryWithVideoAsksForTheAdAndClosesAtOnce) {
    auto* card = Open();
    tw.StepSeconds(0.6);
    card->RetryButton()->Press();
    // No time is stepped after the press: the retry path raises its event and closes within the
    // same call, unlike no-thanks, which waits for the animation.
    EXPECT_EQ(watch, 1);
    EXPECT_EQ(noThanks, 0);
    EXPECT_FALSE(IsOpen());
    EXPECT_EQ(Sent("UI_Button_SecondChance"), 1);
}

// The skip card changes the analytics names and nothing else: no-thanks counts as a retry and the
// rewarded button as a skip, while the popup raises the same two events.
TEST_F(SecondChancePopupTest, SkipCardsSendTheirOwnEvents) {
    auto* card = Open(PopupTypes::SecondChanceSkipPopup);
    ASSERT_NE(dynamic_cast<UI::Popups::RewardedOptionSkipUI*>(card), nullptr);
    tw.StepSeconds(0.6);
    card->NoThanksButton()->Press();
    tw.StepSeconds(0.5);
    EXPECT_EQ(Sent("UI_Button_FailScreen_Retry"), 1);
    EXPECT_EQ(Sent("UI_Button_SecondC_NoThanks"), 0);
    EXPECT_EQ(noThanks, 1);

    // The first card is gone after the closing, so the second half needs the pointer to the new
    // one.
    card = Open(PopupTypes::SecondChanceSkipPopup);
    tw.StepSeconds(0.6);
    card->RetryButton()->Press();
    EXPECT_EQ(Sent("UI_Button_FailScreen_Skip"), 1);
    EXPECT_EQ(watch, 1);
}

TEST_F(SecondChancePopupTest, EveryOpeningBuildsAFreshCard) {
    auto* first = Open();
    // The reference turns false once the first card is destroyed, which a raw pointer could not
    // show.
    engine::Ref<RewardedOptionPopupVariantUI> firstRef(first);
    tw.StepSeconds(0.6);
    first->RetryButton()->Press();
    auto* second = Open();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    tw.StepFrames(2);
    EXPECT_FALSE(firstRef);
    // One child means the first card's instance was removed and the second was not built twice.
    EXPECT_EQ(retry->transform()->childCount(), 1);
}

TEST_F(SecondChancePopupTest, BadParameterStopsTheOpening) {
    engine::testing::ExpectError expected(
        "RewardedOptionPopupUI: the parameter is not a card index below 1");
    // The int 3 is out of range for one template, and the string "0" has the wrong type although
    // it reads like a valid index.
    for (std::any bad : {std::any(3), std::any(std::string("0"))}) {
        // Cleared for each value, so the second cannot pass on the report of the first.
        tw.log().Clear();
        scene.ui->ChangeToPopup(PopupTypes::SecondChanceRetryPopup, bad);
        EXPECT_EQ(retry->CurrentPopupObject(), nullptr);
        EXPECT_TRUE(tw.log().Contains("not a card index"));
        scene.ui->CloseCurrentPopup();
    }
}

// The triple-reward popup pays into saved progress: no minigame runs when it shows.
TEST_F(SecondChancePopupTest, TripleRewardPaysIntoSavedProgress) {
    engine::testing::ExpectError expected("x3CollectPopupUI: opened without its parameters");
    auto* go = scene.UI("x3", scene.popups, false);
    auto* x3 = go->AddComponent<UI::Popups::x3CollectPopupUI>();
    auto* button = scene.UI("X3Button", go)->AddComponent<engine::Button>();
    Author(x3, {{"_x3Button", "b"}}, {{"b", button}});
    int closing = 0;
    UI::Popups::x3CollectPopupUI::ClosingX3Screen.Add([&] { ++closing; });
    const int before = Managers::GameDataManager::Score();

    // Opened directly on the component, not through the UI manager. Three times 40 gives the 120
    // checked next.
    x3->Open(std::any(UI::Popups::x3CollectPopupUI::Parameters{false, 40}));
    EXPECT_EQ(x3->X3Money(), 120);
    button->Press();
    ASSERT_TRUE(scene.services.ads().rewardedShowing());
    // A reward reported for another placement must neither pay nor close this popup; the one it
    // asked for itself does both.
    BC_AdUtility::OnRewardedAdWatched.Raise("unit", "SomewhereElse", AdResult::REWARD);
    EXPECT_EQ(closing, 0);
    scene.services.ads().FinishRewarded(AdResult::REWARD);
    EXPECT_EQ(Managers::GameDataManager::Score(), before + 120);
    EXPECT_EQ(closing, 1);
    // A further press after the payout must not raise the closing event again.
    button->Press();
    EXPECT_EQ(closing, 1);

    tw.log().Clear();
    x3->Close();
    // An int is not the popup's parameter type: the opening is reported and the amount falls to 0
    // instead of keeping 120.
    x3->Open(std::any(7));
    EXPECT_EQ(x3->X3Money(), 0);
    EXPECT_TRUE(tw.log().Contains("without its parameters"));
}

}  // namespace
