/*
 * Runs micro-games around the levels of a small test scene and checks when they open, what they
 * hold up and how they close. MicroTemplate registers artless templates, Orders says which level
 * gets which kind, and Flow counts the notices raised by the host and the level. The flow tests
 * set up templates and orders before Start, then drive the micro-game by calling its button
 * handlers directly. The gate tests skip that flow and ask single components whether they would
 * open. Item offers close through an animation, so their tests fire the ending event by hand,
 * while the wheel closes within the call.
 */
#include <gtest/gtest.h>

#include "core/game/game_config.h"
#include "core/game/game_data_manager.h"
#include "core/levels/level_manager.h"
#include "core/levels/micro_game_system_manager.h"
#include "core/levels/mini_game_system_manager.h"
#include "core/meta_services/mystery_box.h"
#include "core/meta_services/sashimi.h"
#include "core/meta_services/sashimi_with_money.h"
#include "core/meta_services/wheel_of_fortune_manager.h"
#include "core/testing/mini_game_scene.h"
#include "core/ui/popups/rewarded_option_popup_ui.h"
#include "engine/content/content.h"
#include "engine/render/render_settings.h"
#include "engine/testing/recording_animator.h"

namespace {

using core::testing::MiniGameScene;
using GameMechBehaviours::MiniGames::MicroGameManager;
using Host = Managers::MiniGameSystemManager;
namespace Micro = GameMechBehaviours::MicroGames;

// A micro-game template with no art: its kind, its class and a few fields.
std::string MicroTemplate(const std::string& name, const std::string& type,
                          const std::string& microKind,
                          engine::Json fields = engine::Json::object()) {
    // These keys overwrite any of the same name passed in by the caller.
    fields["_microGameType"] = microKind;
    fields["_useFog"] = true;
    fields["_fogColor"] = "#ff0000";
    // Differs from the Linear mode of the minigame, so a test can tell whose fog is in force while
    // the micro-game is open and after it closes.
    fields["_fogMode"] = "Exponential";
    engine::Json components = engine::Json::array();
    components.push_back({{"type", type}, {"fields", fields}});
    // The wheel needs no animator to close. The item offers do, so they get a recording one and an
    // event detector on the same object as the component that refers to them.
    if (type != "WheelOfFortuneManager") {
        components[0]["fields"]["_animator"] = ".";
        components[0]["fields"]["_animEventTrigger"] = ".";
        components.push_back({{"type", "RecordingAnimator"}, {"fields", engine::Json::object()}});
        components.push_back(
            {{"type", "AnimEventTriggerDetector"}, {"fields", engine::Json::object()}});
    }
    // Starts inactive, so an active micro-game in a test is one the host has opened.
    engine::Json root{{"name", name}, {"active", false}, {"components", components}};
    const std::string path = "templates/testgame/micro_" + name + ".json";
    // The path comes from the name alone, so templates with different contents need different
    // names.
    engine::Content::AddTemplate(path, engine::Json{{"template", root}});
    return path;
}

// Counts of what a level's micro-games make the host and the level say.
struct Flow {
    int started = 0, frontStarted = 0, frontFinished = 0, endStarted = 0, endFinished = 0;
    int levelStarted = 0, finished = 0;
    // Subscribes on construction, so a Flow has to exist before Start for the first notices to be
    // counted. Each count is a number of notices and not of micro-games: one micro-game can raise
    // the same notice twice.
    Flow() {
        Host::MiniGameStarted.Add([this](MiniGameTypes) { ++started; });
        Host::FrontMicroGameStarted.Add([this](MiniGameTypes) { ++frontStarted; });
        Host::FrontMicroGameFinished.Add([this](MiniGameTypes) { ++frontFinished; });
        Host::EndMicroGameStarted.Add([this](MiniGameTypes) { ++endStarted; });
        Host::EndMicroGameFinished.Add([this](MiniGameTypes) { ++endFinished; });
        Host::MiniGameFinished.Add(
            [this](MiniGameTypes, const Managers::MiniGameResult&) { ++finished; });
        Managers::LevelManager::LevelSessionStarted.Add([this] { ++levelStarted; });
    }
};

class MicroGameFlowTest : public ::testing::Test {
protected:
    // The level order Ba, Ca; the front and end orders as given (kind + 1, -1 none).
    void Orders(std::vector<int> front, std::vector<int> end) {
        // Entries go by position in the level order: {3, -1} opens kind 2 before Ba and nothing
        // before Ca.
        GameConfig::SetFrontMicroGameOrder(front);
        GameConfig::SetEndMicroGameOrder(end);
    }
    // Adds to the scene's list of micro-game templates and replaces nothing. The tests call it
    // before Start.
    void Templates(const std::vector<std::string>& paths) {
        for (auto& p : paths)
            s.scene.game->MicroGamesPrefabList.MicroGamePrefabs.push_back(engine::TemplateRef{p});
    }
    // Null when there is no host or no micro-game is open; the tests use the second case to check
    // that nothing opened.
    MicroGameManager* Micro() {
        auto* host = Managers::MicroGameSystemManager::Instance();
        return host ? host->CurrentMicroGameManager() : nullptr;
    }
    // Counts by screen because a closing micro-game and the level itself send an event of the same
    // name, told apart only by ScreenName. Events without parameters are skipped.
    int LevelComplete(const std::string& screen) {
        int n = 0;
        for (auto& e : s.scene.services.analytics().events())
            if (e.name == "GD_LevelComplete" && e.parameters &&
                e.parameters->Find("ScreenName")->ToString() == screen)
                ++n;
        return n;
    }

    engine::testing::TestWorld tw;
    // Built on the world above, so it has to be declared after it.
    MiniGameScene s{tw};
    Flow flow;
};

TEST_F(MicroGameFlowTest, AFrontMicroGameRunsFrozenBeforeThePlayPhase) {
    Templates({MicroTemplate("Wheel", "WheelOfFortuneManager", "Spinner")});
    Orders({3, -1}, {-1, -1});
    s.Start();
    auto* game = s.current();
    MicroGameManager* wheel = Micro();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(game->CurrentMicroGame(), wheel);
    EXPECT_TRUE(wheel->gameObject()->activeSelf());
    EXPECT_FALSE(game->gameObject()->activeSelf()) << "a 3D micro-game hides the minigame";
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_EQ(wheel->MiniGameType(), MiniGameTypes::NotTheFather);
    // The mode from the micro-game's template, which replaces the minigame's while the wheel is
    // up.
    EXPECT_EQ(engine::RenderSettings::fogMode(), engine::FogMode::Exponential);
    EXPECT_EQ(flow.started, 1);
    EXPECT_EQ(flow.frontStarted, 1);
    EXPECT_EQ(flow.frontFinished, 0);
    EXPECT_EQ(flow.levelStarted, 1);

    // Taken before closing, because the raw pointer must not be used once the host has destroyed
    // the wheel.
    engine::Ref<MicroGameManager> alive(wheel);
    // The wheel closes inside this call, so the checks after it need no stepped frame. Only the
    // destruction waits for the next one.
    wheel->OnNoThanksClicked();
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(LevelComplete("Spinner"), 1);
    // Both notices come twice: around the micro-game and at the play phase.
    EXPECT_EQ(flow.started, 2);
    EXPECT_EQ(flow.frontFinished, 2);
    EXPECT_EQ(flow.levelStarted, 1) << "the level's relays are one-shot";
    EXPECT_TRUE(game->gameObject()->activeSelf());
    EXPECT_EQ(game->CurrentMicroGame(), nullptr);
    EXPECT_EQ(engine::RenderSettings::fogMode(), engine::FogMode::Linear) << "the minigame's fog";
    tw.StepFrame();
    EXPECT_FALSE(alive) << "the host destroys a closed micro-game";
}

TEST_F(MicroGameFlowTest, ARestartedLevelOpensNoFrontMicroGame) {
    Templates({MicroTemplate("Wheel", "WheelOfFortuneManager", "Spinner")});
    // Both levels name the wheel, so its absence after the restart cannot come from an empty entry
    // in the order.
    Orders({3, 3}, {-1, -1});
    s.Start();
    Micro()->OnNoThanksClicked();
    tw.StepFrame();
    // A loss, a press on the popup's watch button and a finished reward video together restart the
    // level. The popup's event is raised directly, without its UI.
    s.current()->Lose();
    UI::Popups::RewardedOptionPopupUI::WatchRewardedButtonClicked.Raise();
    s.scene.services.ads().FinishRewarded(AdResult::REWARD);
    ASSERT_NE(s.current(), nullptr);
    EXPECT_EQ(Micro(), nullptr);
    EXPECT_TRUE(s.current()->gameObject()->activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

TEST_F(MicroGameFlowTest, OrderValuesOfNoneOrZeroOpenNothing) {
    Templates({MicroTemplate("Wheel", "WheelOfFortuneManager", "Spinner")});
    Orders({0, -1}, {-1, 0});
    s.Start();
    EXPECT_EQ(Micro(), nullptr);
    auto* host = Managers::MicroGameSystemManager::Instance();
    // An order value is a kind plus one, so -1 and 0 become kinds -2 and -1, and neither exists.
    // The other arguments favour opening (items to win, both forms shown, no restart), which
    // leaves the kind as the reason for refusal.
    for (int value : {-1, 0})
        EXPECT_FALSE(host->CheckMicroGameCanBeOpened(true, MiniGameTypes::SlapKing,
                                                     static_cast<MicroGameTypes>(value - 1), true,
                                                     true, true, 0, false));
    s.current()->Win();
    // Long enough for the level to end when nothing follows it: finished is already 1 here. The
    // end micro-game test relies on the same delay.
    tw.StepSeconds(2.1);
    EXPECT_EQ(Micro(), nullptr);
    EXPECT_EQ(flow.finished, 1);
}

// An end micro-game follows the finish, a lost one as well as a won one, and the level's
// Finished waits for it.
TEST(MicroGameEndTest, AnEndMicroGameComesBetweenTheFinishAndTheLevelsEnd) {
    // Each round has its own world, scene and counters, so nothing carries over from the win to
    // the loss. The trace adds the value of win to a failure message.
    for (bool win : {true, false}) {
        SCOPED_TRACE(win);
        engine::testing::TestWorld world;
        MiniGameScene scene(world);
        Flow counts;
        scene.scene.game->MicroGamesPrefabList.MicroGamePrefabs.push_back(
            {MicroTemplate("Wheel", "WheelOfFortuneManager", "Spinner")});
        GameConfig::SetFrontMicroGameOrder({-1, -1});
        GameConfig::SetEndMicroGameOrder({3, -1});
        scene.Start();
        auto* game = scene.current();
        if (win) {
            game->Win();
        } else {
            game->Lose();
            // A lost level first offers a rewarded option; declining it lets the finish go ahead.
            UI::Popups::RewardedOptionPopupUI::NoThanksClicked.Raise();
        }
        world.StepSeconds(1.6);
        auto* wheel = Managers::MicroGameSystemManager::Instance()->CurrentMicroGameManager();
        ASSERT_NE(wheel, nullptr);
        EXPECT_EQ(counts.endStarted, 1);
        EXPECT_EQ(engine::Time::timeScale(), 0.f);
        // With the 1.6 seconds before, 3.6 have passed, well over the 2.1 in which a level without
        // an end micro-game finishes. A count of 0 therefore means the level is being held and is
        // not just slow.
        world.StepSeconds(2);
        EXPECT_EQ(scene.scene.services.analytics().Count("GD_LevelComplete"), 0)
            << "the level waits for the micro-game";

        wheel->OnNoThanksClicked();
        EXPECT_EQ(counts.endFinished, 1);
        // One event from the wheel and one from the level, both sent during the closing call. The
        // level's comes last, and its IsSuccess is the result of the play, not of the micro-game.
        EXPECT_EQ(scene.scene.services.analytics().Count("GD_LevelComplete"), 2);
        const auto* last = scene.scene.services.analytics().Last("GD_LevelComplete");
        EXPECT_EQ(last->parameters->Find("ScreenName")->ToString(), "Game");
        EXPECT_EQ(*last->parameters->Find("IsSuccess")->get<bool>(), win);
        // The host's MiniGameFinished comes only after this further delay, together with the
        // second end notice.
        world.StepSeconds(0.6);
        EXPECT_EQ(counts.finished, 1);
        EXPECT_EQ(counts.endFinished, 2) << "and once more at the teardown";
    }
}

// --- the micro-games' own gates ---------------------------------------------------------------

struct GateCase {
    const char* name;
    bool restarted;
    bool hasRewarded;
    // is2D and is3D are the forms in which the minigame can show its item, card2D the form the
    // card is built for. An offer needs the two to agree.
    bool is2D, is3D, card2D;
    MiniGameTypes kind;
    int prize;
    int money;
    // The expected answers. The first serves both Sashimi and MysteryBox, which share the same
    // conditions.
    bool sashimi, withMoney, wheel;
};

class MicroGameGateTest : public ::testing::TestWithParam<GateCase> {};

TEST_P(MicroGameGateTest, OpensOnlyWhenTheOfferMakesSense) {
    const GateCase c = GetParam();
    engine::testing::TestWorld tw;
    MiniGameScene s(tw);
    s.Start();
    // Adds to the score the priced offer is compared with. With 100 added, a price of 100 passes
    // in "justEnough" and a price of 150 fails in "tooPoor".
    if (c.money) Managers::GameDataManager::OnBonusGameScored(c.money);
    // Generic over the component class. The card's form has to be set before the gate is asked,
    // because the gate reads it.
    auto make = [&](auto* component) {
        component->Is2DGame = c.card2D;
        return component->CheckMicroGameCanBeOpened(c.hasRewarded, c.kind, true, c.is2D, c.is3D,
                                                    c.prize, c.restarted);
    };
    EXPECT_EQ(make(tw.MakeWith<Micro::Sashimi>("Sashimi")), c.sashimi);
    EXPECT_EQ(make(tw.MakeWith<Micro::MysteryBox>("Box")), c.sashimi);
    EXPECT_EQ(make(tw.MakeWith<Micro::SashimiWithMoney>("Priced")), c.withMoney);
    // The wheel also pays money, so a missing item, a wrong card form or a high price does not
    // stop it. Of these cases only the restarted level does.
    EXPECT_EQ(make(tw.MakeWith<Micro::WheelOfFortuneManager>("Wheel")), c.wheel);
}

// Most rows change one condition of an opening case, so a failure points to that condition:
// "noPrice" is "open2D" with a price of 0 and closes the priced offer alone. The row's name
// becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Gates, MicroGameGateTest,
    ::testing::Values(
        // SlapKing has an item still locked at first run; NotTheFather has no items at all.
        GateCase{"open2D", false, true, true, false, true, MiniGameTypes::SlapKing, 50, 100, true,
                 true, true},
        GateCase{"open3D", false, true, false, true, false, MiniGameTypes::SlapKing, 50, 100, true,
                 true, true},
        GateCase{"restarted", true, true, true, true, true, MiniGameTypes::SlapKing, 50, 100, false,
                 false, false},
        GateCase{"noItems", false, false, true, true, true, MiniGameTypes::SlapKing, 50, 100, false,
                 false, true},
        GateCase{"2DCardFor3D", false, true, false, true, true, MiniGameTypes::SlapKing, 50, 100,
                 false, false, true},
        GateCase{"3DCardFor2D", false, true, true, false, false, MiniGameTypes::SlapKing, 50, 100,
                 false, false, true},
        GateCase{"nothingLocked", false, true, true, true, true, MiniGameTypes::NotTheFather, 50,
                 100, false, false, true},
        GateCase{"noPrice", false, true, true, false, true, MiniGameTypes::SlapKing, 0, 100, true,
                 false, true},
        GateCase{"tooPoor", false, true, true, false, true, MiniGameTypes::SlapKing, 150, 100, true,
                 false, true},
        GateCase{"justEnough", false, true, true, false, true, MiniGameTypes::SlapKing, 100, 100,
                 true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- closing ----------------------------------------------------------------------------------

TEST_F(MicroGameFlowTest, AnItemOfferClosesThroughItsAnimation) {
    Templates({MicroTemplate("Box", "MysteryBox", "MysteryBox")});
    Orders({2, -1}, {-1, -1});
    // The gate needs an item to win and a card that can show it.
    s.SetLevels({LevelIDs::Ba, LevelIDs::Ca}, MiniGameTypes::SlapKing);
    GameConfig::SetFrontMicroGameOrder({2, -1});
    GameConfig::SetEndMicroGameOrder({-1, -1});
    // The item can be shown in 3D only, and the box's template leaves Is2DGame unset, so card and
    // item agree and the gate lets the box open.
    s.SetTemplates({core::testing::TestGameVariant(
        "SlapTest", {{"_gameType", "SlapKing"},
                     {"_hasRewardedObjects", true},
                     {"RewardedObjectsShowIs3D", true},
                     {"RewardedGameObjectsHideable", {{"Object", {"./Target"}}}}})});
    s.Start();
    auto* box = Micro();
    ASSERT_NE(box, nullptr);
    auto* animator = box->GetComponent<engine::testing::RecordingAnimator>();
    ASSERT_NE(animator, nullptr);

    // Only starts the closing: the press triggers the animation, and the host hears nothing until
    // the animation's ending event arrives.
    box->OnNoThanksClicked();
    EXPECT_TRUE(animator->WasTriggered("Close"));
    EXPECT_TRUE(box->gameObject()->activeSelf()) << "open until its animation ends";
    EXPECT_EQ(flow.frontFinished, 0);
    // The recording animator plays nothing by itself, so the test sends the event that ends the
    // "Close" animation.
    animator->Fire("OnAnimEvent", std::string("FinishUnwatched"));
    EXPECT_FALSE(box->gameObject()->activeSelf());
    // Twice for one micro-game, as with the wheel: once when it closes and once at the play phase.
    EXPECT_EQ(flow.frontFinished, 2);
    EXPECT_EQ(LevelComplete("MysteryBox"), 1);
}

TEST_F(MicroGameFlowTest, AWatchedOfferWinsTheItemAndOpens) {
    // The card is 2D here and so is the only form the minigame below offers. With one of the two
    // changed, the gate would refuse the offer.
    Templates({MicroTemplate("Offer", "Sashimi", "SashimiItemRW", {{"Is2DGame", true}})});
    s.SetLevels({LevelIDs::Ba, LevelIDs::Ca}, MiniGameTypes::SlapKing);
    GameConfig::SetFrontMicroGameOrder({1, -1});
    GameConfig::SetEndMicroGameOrder({-1, -1});
    s.SetTemplates({core::testing::TestGameVariant(
        "SlapTest2D", {{"_gameType", "SlapKing"},
                       {"_hasRewardedObjects", true},
                       {"RewardedObjectsShowIs2D", true},
                       {"RewardedObjectSpritesHideable", {{"Object", {"slap_item"}}}}})});
    s.Start();
    auto* offer = Micro();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(s.current()->gameObject()->activeSelf()) << "a 2D micro-game shows over the game";
    // The minigame's kind followed by the micro-game's: SlapKing and SashimiItemRW. The same
    // string must reach the ad call below.
    EXPECT_EQ(offer->RewardedPlacement(), "SlapKingSashimiItemRW");

    auto& ads = s.scene.services.ads();
    // With no video ready the press must neither show an ad nor close the offer, so the same
    // button can be pressed again once one is ready.
    ads.rewardedReady = false;
    offer->OnRewardedPressed();
    EXPECT_EQ(ads.Count("ShowRewardedVideo"), 0);
    EXPECT_TRUE(offer->gameObject()->activeSelf()) << "no video: the offer stays";

    ads.rewardedReady = true;
    offer->OnRewardedPressed();
    ASSERT_EQ(ads.Count("ShowRewardedVideo"), 1);
    EXPECT_EQ(ads.calls().back().from, "SlapKingSashimiItemRW");
    // The reward sets off both the item change and the "Open" trigger; pressing the button alone
    // gives nothing.
    ads.FinishRewarded(AdResult::REWARD);
    auto* animator = offer->GetComponent<engine::testing::RecordingAnimator>();
    EXPECT_TRUE(animator->WasTriggered("Open"));
    auto* items = GameManager::RewardedObjectManager();
    // Checked before the closing event is fired: the items change when the video ends, not when
    // the animation does.
    EXPECT_EQ(items->GetItemData(MiniGameTypes::SlapKing, 0), Managers::ItemStatus::Unlock);
    animator->Fire("OnAnimEvent", std::string("FinishWatched"));
    EXPECT_EQ(flow.frontFinished, 2);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

}  // namespace
