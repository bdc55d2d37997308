/*
 * Plays dates from the authored templates in a test world and checks their timing, the flower, the
 * rewarded ads and the input lock. The fixture starts a minigame and its helpers report contacts,
 * press answers and step time forward. Callbacks store the moment of an event in fields that begin
 * at -1, so a negative value means it has not happened yet. Tests that need a known number of
 * exchanges register edited copies of the templates first, and loops destroy one game before
 * starting the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "core/game/game_config.h"
#include "engine/anim/animator.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "engine/testing/content_edit.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/recording_animator.h"
#include "engine/testing/test_world.h"
#include "engine/ui/image.h"
#include "minigames/handledates/disco_light_behaviour.h"
#include "minigames/handledates/handle_dates_camera_follower.h"
#include "minigames/handledates/handle_dates_chat_interaction_controller.h"
#include "minigames/handledates/handle_dates_input_manager.h"
#include "minigames/handledates/handle_dates_level_manager.h"
#include "minigames/handledates/handle_dates_meet_area.h"
#include "minigames/handledates/handle_dates_minigame_manager.h"
#include "minigames/handledates/handle_dates_npc_behaviour.h"
#include "minigames/handledates/handle_dates_partner_behaviour.h"
#include "minigames/handledates/handle_dates_playboy_controller.h"
#include "minigames/handledates/handle_dates_special_gift.h"
#include "services/ads/ad_result.h"
#include "services/ads/bc_ad_utility.h"
#include "services/testing/recording_services.h"

namespace GameMechBehaviours::MiniGames {
namespace {

using engine::testing::ReadContent;

using engine::Json;
using engine::testing::AnimatorRecorder;

constexpr const char* kTemplate = "templates/handledates/handle_dates.json";

// The authored minigame playing other level templates.
std::string MiniGameWithLevels(const std::vector<std::string>& levels) {
    Json doc = ReadContent(kTemplate);
    for (auto& c : doc["template"]["components"])
        if (c["type"] == "HandleDatesMinigameManager") c["fields"]["_levelPrefabs"] = levels;
    // The path is the same for each call, so a test that calls this twice relies on the later
    // registration being the one found.
    engine::Content::AddTemplate("test/handledates.json", doc);
    return "test/handledates.json";
}

// Level Fa renamed, with the first meet area's exchanges replaced.
std::string LevelWithExchanges(const std::string& name, int entries) {
    Json doc = ReadContent("templates/handledates/level_fa.json");
    // The instantiated level carries this name with "(Clone)" added, which lets a test tell which
    // template was chosen.
    doc["template"]["name"] = name;
    // Options are numbered from 0, so three entries read "yes 0" to "yes 2" and a test can tell
    // from the text which exchange is showing.
    Json speeches = Json::array();
    for (int i = 0; i < entries; ++i)
        speeches.push_back({{"PositiveOption", "yes " + std::to_string(i)},
                            {"NegativeOption", "no " + std::to_string(i)}});
    // Other areas keep their authored exchanges, so a test that counts entries has to meet this
    // one, index 0 in MeetAreas.
    for (auto& child : doc["template"]["children"])
        if (child["name"] == "MeetArea1")
            for (auto& c : child["components"])
                if (c["type"] == "HandleDatesMeetArea") c["fields"]["ChatSpeeches"] = speeches;
    const std::string path = "test/" + name + ".json";
    engine::Content::AddTemplate(path, doc);
    return path;
}

class HandleDatesTest : public ::testing::Test {
protected:
    void Start(int levelIndex = 0, const std::string& minigame = kTemplate) {
        game = engine::Instantiate<HandleDatesMinigameManager>(engine::TemplateRef{minigame});
        ASSERT_NE(game, nullptr);
        // The listeners go on before activation, so nothing raised while the level starts is
        // missed. The chat is fetched afterwards and gets its own listener.
        game->Finished.Add([this](bool ok, const FinishParameters&) {
            finishedAt = Now();
            finishedOk = ok;
        });
        game->RewardedPopupOpening.Add([this] { popupAt = Now(); });
        game->ActivateMiniGame(levelIndex, false);
        ASSERT_NE(game->CurrentLevel(), nullptr);
        chat = game->Chat();
        ASSERT_NE(chat, nullptr);
        chat->OnComplete.Add([this] { completedAt = Now(); });
    }
    double Now() const { return engine::Time::unscaledTime(); }
    // Looked up through the game on each call rather than stored, so the helpers follow a new game
    // after another Start.
    HandleDatesLevelManager* Level() { return game->CurrentLevel(); }
    HandleDatesPlayboyController* Playboy() { return Level()->PlayboyController.get(); }
    HandleDatesMeetArea* Area(int i) { return Level()->MeetAreas[static_cast<size_t>(i)].get(); }
    int Areas() { return static_cast<int>(Level()->MeetAreas.size()); }
    // The playboy walks into the area; the panel has opened when this returns.
    void Meet(int i) {
        Playboy()->OnTriggerEnter(Area(i)->GetComponent<engine::Collider>());
        // The two nested delays end 0.3 + 0.5 = 0.8 s after the contact; the extra 0.02 s lets the
        // frame that fires the second one pass. The panel's opening time is stepped separately,
        // after the area is known to be waiting.
        tw.StepSeconds(HandleDatesPlayboyController::kHideBodyDelay +
                       HandleDatesPlayboyController::kActivateAreaDelay + 0.02);
        ASSERT_TRUE(Area(i)->Waiting);
        tw.StepSeconds(HandleDatesChatInteractionController::kOpenSeconds);
    }
    // Right answers through the whole date, each step run out.
    void WinDate(int i) {
        Meet(i);
        const size_t n = Area(i)->ChatSpeeches.size();
        for (size_t k = 0; k < n; ++k) {
            chat->OnClick(true);
            // Long enough for the answer's wait, the panel's shrink and the opening of the next
            // exchange, so the next press is not ignored as too early.
            tw.StepSeconds(1.4);
        }
        ASSERT_FALSE(Area(i)->Waiting);
    }
    void TakeFlower() {
        // A taken gift stays in the level, so a second call finds it again and tests the repeated
        // contact.
        auto* gift = Level()->GetComponentInChildren<HandleDatesSpecialGift>();
        ASSERT_NE(gift, nullptr);
        Playboy()->OnTriggerEnter(gift->GetComponent<engine::Collider>());
    }
    engine::GameObject* SpecialButton() { return chat->SpecialButton.get(); }

    // Declared before the services, so the world is built first and torn down after them.
    engine::testing::TestWorld tw;
    services::testing::RecordingServices services;
    HandleDatesMinigameManager* game = nullptr;
    HandleDatesChatInteractionController* chat = nullptr;
    // Each completed date overwrites completedAt, so after several wins it holds the time of the
    // latest one.
    double finishedAt = -1, popupAt = -1, completedAt = -1;
    bool finishedOk = false;
};

TEST_F(HandleDatesTest, WinningEveryDateDancesAndFinishesAfterTheDelays) {
    Start();
    ASSERT_GE(Areas(), 2);
    AnimatorRecorder playboy(Playboy()->PlayerAnimator());
    // The last area is left out, because its final answer needs finer time steps than WinDate
    // takes.
    for (int i = 0; i + 1 < Areas(); ++i) WinDate(i);
    EXPECT_EQ(Level()->SuccessDateCounter(), Areas() - 1);
    EXPECT_LT(finishedAt, 0);

    const int last = Areas() - 1;
    Meet(last);
    for (size_t k = 0; k < Area(last)->ChatSpeeches.size(); ++k) {
        chat->OnClick(true);
        // The last answer gets just 0.25 s: enough for the date to complete, but short of the
        // dance that follows 0.3 s later.
        tw.StepSeconds(k + 1 < Area(last)->ChatSpeeches.size() ? 1.4 : 0.25);
    }
    ASSERT_GE(completedAt, 0);
    tw.StepSeconds(0.32);
    EXPECT_EQ(Playboy()->Mode(), PlayboyMode::Dancing);
    // The recorder was attached before the first date, so comparing the whole list also shows that
    // no earlier win set a trigger.
    EXPECT_EQ(playboy.Triggers(), (std::vector<std::string>{"Dance", "Slapped"}));
    // This brings the time since the last answer to 0.25 + 0.32 + 3.3 = 3.87 s. The finish is due
    // 3.7 s after completion, which itself comes shortly after the answer, so it falls within the
    // next 0.2 s.
    tw.StepSeconds(3.3);
    EXPECT_LT(finishedAt, 0) << "finished before the dance and the base's delay";
    tw.StepSeconds(0.2);
    ASSERT_GE(finishedAt, 0);
    EXPECT_TRUE(finishedOk);
    // 0.3 s to the dance and then two waits of 1.7 s make 3.7 s.
    EXPECT_NEAR(finishedAt - completedAt, 0.3 + 1.7 + 1.7, 0.05);
    EXPECT_LT(popupAt, 0);
}

// A wrong answer at each exchange of a three-entry date.
class HandleDatesWrongAnswerTest : public HandleDatesTest,
                                   public ::testing::WithParamInterface<int> {};

// The parameter is the number of right answers given before the wrong one, so the slap is tried at
// the first, second and third exchange.
TEST_P(HandleDatesWrongAnswerTest, SlapsAndOpensThePopupWithTheTimings) {
    Start(0, MiniGameWithLevels({LevelWithExchanges("ThreeEntries", 3)}));
    Meet(0);
    auto* partner = Area(0)->PartnerBehaviour.get();
    AnimatorRecorder partnerAnim(partner->PartnerAnimator.get());
    AnimatorRecorder playboy(Playboy()->PlayerAnimator());
    double slapAt = -1;
    partner->OnSlap.Add([&] { slapAt = Now(); });
    for (int k = 0; k < GetParam(); ++k) {
        chat->OnClick(true);
        tw.StepSeconds(1.4);
    }
    // The part counts from 1: after two right answers the third exchange is showing and the value
    // is 3.
    ASSERT_EQ(chat->CurrentChatPart(), GetParam() + 1);
    chat->OnClick(false);
    const double wrongAt = Now();
    EXPECT_TRUE(chat->IsFinished);
    EXPECT_FALSE(Playboy()->CameraFollow()->ReadyToFollow) << "the camera should hold still";
    // The slap is due 1 s after the wrong answer. Checking at 0.98 s and again at 1.02 s pins it
    // from both sides.
    tw.StepSeconds(0.98);
    EXPECT_FALSE(partnerAnim.WasTriggered("Slap"));
    tw.StepSeconds(0.04);
    EXPECT_TRUE(partnerAnim.WasTriggered("Slap"));
    // The authored slap clip lands the slap through its animation event.
    for (int f = 0; f < 120 && slapAt < 0; ++f) tw.StepFrame();
    ASSERT_GE(slapAt, 0) << "the slap clip never called InvokeOnSlap";
    // The trigger only starts the clip; the slap lands when the clip reaches its event, so later
    // than the 1 s delay.
    EXPECT_GT(slapAt, wrongAt + 1.0);
    EXPECT_TRUE(Playboy()->inputDisabled);
    // From the landed slap on, his reaction is due at 0.6 s, checked at 0.58 and 0.62 s. The popup
    // is due 0.3 s after that, at 0.9 s, checked at 0.82 and 0.94 s.
    tw.StepSeconds(0.58);
    EXPECT_FALSE(playboy.WasTriggered("Slapped"));
    tw.StepSeconds(0.04);
    EXPECT_TRUE(playboy.WasTriggered("Slapped"));
    tw.StepSeconds(0.2);
    EXPECT_LT(popupAt, 0);
    tw.StepSeconds(0.12);
    ASSERT_GE(popupAt, 0);
    EXPECT_NEAR(popupAt - slapAt, 0.6 + 0.3, 0.05);
    EXPECT_TRUE(game->Failed());
    EXPECT_TRUE(Area(0)->Waiting) << "the failed date keeps waiting";
    EXPECT_LT(finishedAt, 0);
}

// Each value must stay below the three entries of the level: with three right answers the date
// would be won and no exchange would be left to fail.
INSTANTIATE_TEST_SUITE_P(EveryExchange, HandleDatesWrongAnswerTest, ::testing::Values(0, 1, 2));

TEST_F(HandleDatesTest, PanelsOfOneAndThreeEntriesTakeAsManyRightAnswers) {
    for (int entries : {1, 3}) {
        SCOPED_TRACE(entries);
        // Both rounds share one fixture, so the time left by the first would otherwise look like a
        // completion in the second.
        completedAt = -1;
        Start(0, MiniGameWithLevels(
                     {LevelWithExchanges("Entries" + std::to_string(entries), entries)}));
        Meet(0);
        for (int k = 0; k < entries; ++k) {
            EXPECT_EQ(chat->PositiveText()->text(), "yes " + std::to_string(k));
            EXPECT_EQ(chat->NegativeText()->text(), "no " + std::to_string(k));
            // Tested before each press, so with three entries it holds after none, one and two
            // right answers.
            EXPECT_LT(completedAt, 0) << "completed before the last right answer";
            chat->OnClick(true);
            tw.StepSeconds(1.4);
        }
        EXPECT_GE(completedAt, 0);
        EXPECT_TRUE(chat->IsFinished);
        EXPECT_EQ(chat->ChatParent->transform()->localScale(), engine::Vec3::zero);
        EXPECT_FALSE(Area(0)->Waiting);
        // The old game goes, and a frame passes, before the next round starts its own, so the two
        // do not run side by side.
        tw.world().Destroy(game->gameObject());
        tw.StepFrame();
    }
}

TEST_F(HandleDatesTest, PressesWhileARightAnswerIsPendingAreIgnored) {
    Start(0, MiniGameWithLevels({LevelWithExchanges("TwoEntries", 2)}));
    // With the flower in hand the special button has something to give, so ignoring its press
    // below means something.
    TakeFlower();
    Meet(0);
    chat->OnClick(true);
    tw.StepSeconds(0.1);
    chat->OnClick(true);  // in the wait
    tw.StepSeconds(0.3);
    chat->OnClick(false);  // in the shrink
    chat->OnSpecialButtonClicked();
    tw.StepSeconds(1.0);
    // Four presses were made and one counted: the date moved from part 1 to part 2 and no further.
    EXPECT_EQ(chat->CurrentChatPart(), 2);
    EXPECT_FALSE(chat->IsFinished);
    EXPECT_EQ(chat->PositiveText()->text(), "yes 1");
    EXPECT_FALSE(chat->FinishedWithGift);

    // The last right answer: a wrong press in its wait neither slaps nor reopens anything.
    chat->OnClick(true);
    tw.StepSeconds(0.1);
    chat->OnClick(false);
    // 0.3 s after the last right answer the date is complete, with the wrong press at 0.1 s having
    // changed nothing.
    tw.StepSeconds(0.2);
    EXPECT_GE(completedAt, 0);
    EXPECT_TRUE(chat->IsFinished);
    // A wrong answer that counted would start its slap after 1 s, so by now it would have locked
    // the input again.
    tw.StepSeconds(2.0);
    EXPECT_LT(popupAt, 0);
    EXPECT_FALSE(Playboy()->inputDisabled) << "the date was won";
}

TEST_F(HandleDatesTest, TheFlowerIsCollectedOnceKeptByAnswersAndGivenAway) {
    Start();
    ASSERT_FALSE(Playboy()->_haveSpecialGift);
    TakeFlower();
    // Repeats the contact at once, while the first pick-up is still shrinking; the single event
    // below shows that IsTaken stopped it.
    TakeFlower();
    EXPECT_EQ(services.analytics().Count("UI_Item_Collected"), 1);
    EXPECT_TRUE(Playboy()->_haveSpecialGift);
    EXPECT_TRUE(Playboy()->Flower()->activeSelf());

    // Answers alone win this date. Just giving the flower away clears the flag and hides the one
    // he carries.
    WinDate(0);
    EXPECT_TRUE(Playboy()->_haveSpecialGift) << "a date won by answers keeps the flower";
    EXPECT_TRUE(Playboy()->Flower()->activeSelf());
    EXPECT_EQ(services.analytics().Count("UI_Item_Given"), 0);

    Meet(1);
    ASSERT_TRUE(SpecialButton()->activeSelf()) << "the kept flower is offered again";
    EXPECT_EQ(chat->SpecialButtonIcon->color(), engine::Color::Red());
    chat->OnSpecialButtonClicked();
    EXPECT_EQ(services.analytics().Count("UI_Item_Given"), 1);
    EXPECT_GE(completedAt, 0) << "the flower completes the date at once";
    EXPECT_FALSE(Area(1)->Waiting);
    EXPECT_FALSE(Playboy()->_haveSpecialGift);
    EXPECT_FALSE(Playboy()->Flower()->activeSelf());
    EXPECT_FALSE(chat->FinishedWithGift);
    // Outlasts the 3.7 s between the last completion and the finish, so a date won by the flower
    // counts towards the level like one won by answers.
    tw.StepSeconds(4.0);
    EXPECT_TRUE(finishedOk);
}

TEST_F(HandleDatesTest, ADateWithoutTheFlowerHidesTheButtonAndTheHearts) {
    Start();
    // No flower was taken, so the area is activated with false and the panel opens at full size
    // without its gift parts.
    Meet(0);
    EXPECT_FALSE(SpecialButton()->activeSelf());
    EXPECT_FALSE(chat->LoveParticlesParent->activeSelf());
    EXPECT_EQ(chat->ChatParent->transform()->localScale(), engine::Vec3::one);
}

class HandleDatesRewardedFlowerTest : public HandleDatesTest {
protected:
    // The setting is static and outlives the test, so TearDown puts it back; otherwise later tests
    // that hand over the flower directly would meet an ad first.
    void SetUp() override { GameConfig::set_IsRoseButtonRewarded(true); }
    void TearDown() override { GameConfig::set_IsRoseButtonRewarded(false); }
};

TEST_F(HandleDatesRewardedFlowerTest, ARefusedAdShrinksTheButtonUntilTheNextDate) {
    Start();
    TakeFlower();
    Meet(0);
    ASSERT_TRUE(SpecialButton()->activeSelf());
    EXPECT_EQ(chat->SpecialButtonIcon->sprite(), chat->RewardedIcon.get());
    chat->OnSpecialButtonClicked();
    ASSERT_TRUE(services.ads().rewardedShowing());
    // This placement belongs to the flower. The second chance after a lost level uses
    // "HandleDates", and the two must not answer each other's results.
    EXPECT_EQ(services.ads().calls().back().from, "HandleDatesRV");
    services.ads().FinishRewarded(AdResult::CLOSE);
    // Time for the button to shrink away; the panel and its answers stay usable.
    tw.StepSeconds(0.2);
    EXPECT_EQ(SpecialButton()->transform()->localScale(), engine::Vec3::zero);
    EXPECT_FALSE(chat->IsFinished) << "the date goes on";
    EXPECT_EQ(services.analytics().Count("UI_Item_Given"), 0);
    // The date is still won by answers, which keeps the flower, so the next area has one to offer.
    for (size_t k = 0; k < Area(0)->ChatSpeeches.size(); ++k) {
        chat->OnClick(true);
        tw.StepSeconds(1.4);
    }
    Meet(1);
    EXPECT_TRUE(SpecialButton()->activeSelf());
    // The refusal left the button at zero scale, so being active is not enough: its size has to be
    // restored too.
    EXPECT_EQ(SpecialButton()->transform()->localScale(), engine::Vec3::one)
        << "the next date offers the flower whole";
}

TEST_F(HandleDatesRewardedFlowerTest, AWatchedAdHandsTheFlowerOverOnce) {
    // The event is static and may already have listeners, so the test compares with the count
    // before Start instead of a fixed number.
    const int before = BC_AdUtility::OnRewardedAdWatched.Count();
    Start();
    ASSERT_TRUE(game->HasFailScreen());
    EXPECT_EQ(BC_AdUtility::OnRewardedAdWatched.Count(), before + 1)
        << "the base already listens for a level with a fail screen";
    TakeFlower();
    Meet(0);
    int completions = 0;
    // A counter is needed here, since completedAt would look the same after two completions as
    // after one.
    chat->OnComplete.Add([&] { ++completions; });
    chat->OnSpecialButtonClicked();
    services.ads().FinishRewarded(AdResult::REWARD);
    EXPECT_EQ(completions, 1) << "one ad result is handled once";
    EXPECT_EQ(services.analytics().Count("UI_Item_Given"), 1);
    EXPECT_FALSE(Playboy()->_haveSpecialGift);
    EXPECT_FALSE(chat->FinishedWithGift) << "the level cleared it and nothing set it again";
}

TEST_F(HandleDatesRewardedFlowerTest, OtherPlacementsPassByAndAFailedLevelServesTheSecondChance) {
    Start();
    TakeFlower();
    Meet(0);
    // The result is a reward, so the placement name alone has to keep it from the date.
    BC_AdUtility::OnRewardedAdWatched.Raise("unit", "SomethingElse", AdResult::REWARD);
    EXPECT_FALSE(chat->IsFinished);
    EXPECT_FALSE(chat->FinishedWithGift);

    chat->OnClick(false);
    // Covers the 1 s before the slap, the clip up to its event and the 0.9 s from there to the
    // popup.
    tw.StepSeconds(3.0);
    ASSERT_TRUE(game->Failed());
    ASSERT_GE(popupAt, 0);
    int restarts = 0;
    game->RestartedInternally.Add([&] { ++restarts; });
    // The level has failed by now, so the flower's placement may neither hand over the flower nor
    // restart the level.
    BC_AdUtility::OnRewardedAdWatched.Raise("unit", "HandleDatesRV", AdResult::REWARD);
    EXPECT_EQ(restarts, 0);
    EXPECT_FALSE(chat->FinishedWithGift) << "a flower ad result after the slap handed it over";
    // The second chance opens its own ad, and that result alone brings the restart.
    game->OnRewardedPressed();
    ASSERT_TRUE(services.ads().rewardedShowing());
    EXPECT_EQ(services.ads().calls().back().from, "HandleDates");
    services.ads().FinishRewarded(AdResult::REWARD);
    EXPECT_EQ(restarts, 1) << "the second chance restarts once";
}

TEST_F(HandleDatesRewardedFlowerTest, NoVideoLeavesTheDateOpen) {
    Start();
    // Set before the press, which is when a video would be asked for.
    services.ads().rewardedReady = false;
    TakeFlower();
    Meet(0);
    chat->OnSpecialButtonClicked();
    EXPECT_FALSE(services.ads().rewardedShowing());
    EXPECT_FALSE(chat->IsFinished);
    EXPECT_EQ(services.analytics().Count("UI_Item_Given"), 0);
}

TEST_F(HandleDatesTest, TheDiscoLightStopsAtTheFirstDateWonOrLost) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win);
        Start(1);
        ASSERT_TRUE(Level()->IsHavingDiscoLight);
        auto* disco = Level()->DiscoLightBehaviour.get();
        ASSERT_NE(disco, nullptr);
        auto* light = disco->DiscoLight.get();
        // Lets the light change colour for a while, so the range is checked on a running light and
        // not on its first colour.
        tw.StepSeconds(2.5);
        const engine::Color c = light->color;
        for (float v : {c.r, c.g, c.b}) {
            EXPECT_GE(v, 0.f);
            EXPECT_LE(v, 1.f);
        }
        Meet(0);
        if (win) {
            for (size_t k = 0; k < Area(0)->ChatSpeeches.size(); ++k) {
                chat->OnClick(true);
                tw.StepSeconds(1.4);
            }
        } else {
            chat->OnClick(false);
            // Longer than the 1 s slap delay, so the clip has time to land the slap that ends the
            // date.
            tw.StepSeconds(2.0);
        }
        EXPECT_TRUE(disco->IsFinished);
        tw.StepSeconds(1.1);  // the colour under way ends
        // Kept as a copy, so a change in the following 2 s would show up as a difference.
        const engine::Color stopped = light->color;
        tw.StepSeconds(2.0);
        EXPECT_EQ(light->color, stopped);
        tw.world().Destroy(game->gameObject());
        tw.StepFrame();
    }
}

TEST_F(HandleDatesTest, ALevelIndexPastTheTemplatesWrapsAround) {
    Start(5, MiniGameWithLevels({"templates/handledates/level_fa.json",
                                 "templates/handledates/level_fb.json",
                                 LevelWithExchanges("ThirdLevel", 1)}));
    // Index 5 with three templates gives 5 mod 3 = 2, the third in the list.
    EXPECT_EQ(Level()->gameObject()->name(), "ThirdLevel(Clone)");
}

TEST_F(HandleDatesTest, MeetingAnAreaMidDragStopsThePlayboyUntilTheDateIsWonAndALittleMore) {
    Start();
    auto* dpad = game->InputManager();
    // The order matters: selecting makes the body non-kinematic, then dragging steers it. The
    // drag's y becomes world z, hence the velocity checked below.
    dpad->OnSelected.Raise({0, 0, 0});
    dpad->OnDragging.Raise({0, 1, 0});
    tw.StepSeconds(0.2);
    ASSERT_GT(Playboy()->Body()->velocity().z, 1.f);
    Playboy()->OnTriggerEnter(Area(0)->GetComponent<engine::Collider>());
    // Checked with no time stepped in between: the contact itself has to stop him, through Idle.
    EXPECT_EQ(Playboy()->Body()->velocity(), engine::Vec3::zero);
    const engine::Vector3 stopped = Playboy()->transform()->position();
    dpad->OnDragging.Raise({1, 0, 0});  // the finger keeps dragging through the date
    tw.StepSeconds(1.3);
    for (size_t k = 0; k < Area(0)->ChatSpeeches.size(); ++k) {
        dpad->OnDragging.Raise({1, 0, 0});
        chat->OnClick(true);
        // No step after the last answer, so the frame loop below can catch the completion to
        // within a frame and the 0.3 s lock is measured from there.
        if (k + 1 < Area(0)->ChatSpeeches.size()) tw.StepSeconds(1.4);
    }
    for (int f = 0; f < 30 && completedAt < 0; ++f) tw.StepFrame();
    ASSERT_GE(completedAt, 0);
    // 0.22 s and one frame are still inside the 0.3 s, so this drag must not move him; the further
    // 0.1 s goes past it.
    tw.StepSeconds(0.22);
    dpad->OnDragging.Raise({1, 0, 0});
    tw.StepFrame();
    EXPECT_TRUE(Playboy()->inputDisabled);
    EXPECT_NEAR(engine::Vec3::Distance(Playboy()->transform()->position(), stopped), 0.f, 1e-3f);
    tw.StepSeconds(0.1);
    EXPECT_FALSE(Playboy()->inputDisabled) << "0.3 s after the date the d-pad counts again";
    // Idle left the body kinematic again, so a new touch has to come before the drag.
    dpad->OnSelected.Raise({0, 0, 0});
    dpad->OnDragging.Raise({1, 0, 0});
    tw.StepSeconds(0.2);
    EXPECT_GT(Playboy()->transform()->position().x, stopped.x + 0.5f);
}

TEST_F(HandleDatesTest, AtAMeetingTheTwoTurnToEachOtherStandingUpright) {
    Start();
    // Meet reports the contact without moving him, so he is placed by hand to give the two a known
    // direction to turn in.
    Playboy()->transform()->set_position({-1.f, 0.f, 6.5f});
    Meet(0);
    auto* partner = Area(0)->PartnerBehaviour->transform();
    auto* playboy = Playboy()->transform();
    for (auto* who : {partner, playboy})
        EXPECT_GT(glm::dot(who->rotation() * engine::Vec3::up, engine::Vec3::up), 0.9999f);
    // Heights are dropped because the turn ignores them; a dot product above 0.999 allows about
    // 2.6 degrees of error.
    auto flat = [](engine::Vector3 v) { return engine::Vec3::Normalized({v.x, 0.f, v.z}); };
    EXPECT_GT(glm::dot(playboy->rotation() * engine::Vec3::forward,
                       flat(partner->position() - playboy->position())),
              0.999f);
    EXPECT_GT(glm::dot(partner->rotation() * engine::Vec3::forward,
                       flat(playboy->position() - partner->position())),
              0.999f);
}

TEST_F(HandleDatesTest, AWonAreaStartsNoSecondDate) {
    Start();
    WinDate(0);
    // Passes the 0.3 s after which a won date gives input back, so the lock checked next could
    // come just from the new contact.
    tw.StepSeconds(0.4);
    Playboy()->OnTriggerEnter(Area(0)->GetComponent<engine::Collider>());
    EXPECT_FALSE(Playboy()->inputDisabled);
    // A second date would activate its area after 0.8 s and open the chat again, so after 1 s it
    // would show.
    tw.StepSeconds(1.0);
    EXPECT_TRUE(chat->IsFinished);
}

TEST_F(HandleDatesTest, EveryAuthoredLevelHasWhatTheDatesNeed) {
    for (int index : {0, 1}) {
        SCOPED_TRACE(index);
        Start(index);
        auto* playboy = Playboy();
        ASSERT_NE(playboy, nullptr);
        EXPECT_NE(playboy->Body(), nullptr);
        EXPECT_NE(playboy->PlayerAnimator(), nullptr);
        EXPECT_NE(playboy->Flower(), nullptr);
        EXPECT_FALSE(playboy->Flower()->activeSelf());
        EXPECT_TRUE(playboy->BodyMesh);
        EXPECT_TRUE(playboy->EyeViewTransform);
        // The follower may be authored or found by Initialize; either way it must be the one on
        // the minigame's own camera, or the date views would move another.
        EXPECT_EQ(playboy->CameraFollow(),
                  game->MiniGameCamera()->GetComponent<HandleDatesCameraFollower>());
        ASSERT_GE(Areas(), 2);
        for (int i = 0; i < Areas(); ++i) {
            auto* area = Area(i);
            ASSERT_NE(area, nullptr);
            EXPECT_TRUE(area->IsEnable);
            EXPECT_GE(area->ChatSpeeches.size(), 2u);
            for (auto& speech : area->ChatSpeeches) {
                EXPECT_FALSE(speech.PositiveOption.empty());
                EXPECT_FALSE(speech.NegativeOption.empty());
            }
            EXPECT_TRUE(area->Sign);
            EXPECT_TRUE(area->SlapViewFocusCenter);
            auto* collider = area->GetComponent<engine::Collider>();
            ASSERT_NE(collider, nullptr);
            // Dates start from OnTriggerEnter, so a solid collider would block him and never start
            // one.
            EXPECT_TRUE(collider->isTrigger());
            auto* partner = area->PartnerBehaviour.get();
            ASSERT_NE(partner, nullptr);
            EXPECT_TRUE(partner->EyeViewHeight && partner->LookAtTransform &&
                        partner->LoveParticle && partner->HeartBrokenParticle &&
                        partner->PartnerAnimator);
            EXPECT_EQ(partner->PlayboyController.get(), playboy);
        }
        EXPECT_NE(Level()->GetComponentInChildren<HandleDatesSpecialGift>(), nullptr);
        EXPECT_GE(Level()->NPC_Characters.size(), 3u);
        // Of the two authored levels just index 1 has the light, which is why the disco test
        // starts there.
        EXPECT_EQ(Level()->IsHavingDiscoLight, index == 1);
        tw.world().Destroy(game->gameObject());
        tw.StepFrame();
    }
}

TEST_F(HandleDatesTest, CrowdExtrasStartOutOfStepSitOrPlayTheirOwnIdles) {
    Start();
    int sitting = 0, standing = 0;
    for (auto& ref : Level()->NPC_Characters) {
        auto* npc = ref.get();
        auto* animator = npc->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        const float offset = animator->GetFloat("CycleOffset");
        EXPECT_GE(offset, 0.1f);
        EXPECT_LE(offset, 1.f);
        if (npc->StartingStyle == StartingStyle::Sitting) {
            ++sitting;
            EXPECT_TRUE(animator->GetBool("Sit"));
            // Seated extras skip the clip check below, which concerns those who stand and play
            // idles of their own.
            continue;
        }
        ++standing;
        EXPECT_FALSE(animator->GetBool("Sit"));
        std::vector<std::string> idles;
        for (auto& clip : npc->IdleAnims) idles.push_back(clip.name);
        // Every idle clip now plays one of the extra's own; the others play themselves.
        for (const auto& clip : animator->runtimeAnimatorController()->animationClips()) {
            const bool own = std::find(idles.begin(), idles.end(), clip.name) != idles.end();
            EXPECT_TRUE(own || clip.name == "crowd_sit") << clip.name;
        }
    }
    // Without at least one of each kind, the checks for that kind would pass without having run.
    EXPECT_GT(sitting, 0);
    EXPECT_GT(standing, 0);
}

TEST_F(HandleDatesTest, AnEmptyDateOrASlapWithNoDateRunningIsReported) {
    Start();
    {
        // The inner braces end the expectation right after the call, so it covers that one error
        // and nothing later.
        engine::testing::ExpectError expected("a date with no exchanges");
        chat->FillChat({}, false);
    }
    EXPECT_TRUE(chat->IsFinished);
    {
        engine::testing::ExpectError expected("a slap with no date running");
        // Called directly with no area met, so there is no partner or date for the slap to refer
        // to.
        Level()->OnFailDates();
    }
    // Outlasts the 0.6 + 0.3 = 0.9 s from a slap to the popup.
    tw.StepSeconds(1.0);
    EXPECT_GE(popupAt, 0) << "the slap still ends the level";
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
