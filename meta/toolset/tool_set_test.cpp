// A toolset carried by a test template over a SlapKing level of our own: when it is off, buying
// and watching for the locked tools, switching back, and the fixed tool-0 mode.
#include <gtest/gtest.h>

#include <string>

#include "core/game/game_config.h"
#include "core/game/game_data_base.h"
#include "core/game/game_data_manager.h"
#include "core/game/game_manager.h"
#include "core/game/rewarded_object_manager.h"
#include "core/levels/mini_game_system_manager.h"
#include "core/testing/meta_parts.h"
#include "core/testing/mini_game_scene.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "meta/toolset/tool_set_handler.h"
#include "meta/toolset/tool_set_ui.h"
#include "services/ads/bc_ad_utility.h"

namespace {

using core::testing::MiniGameScene;
using engine::Json;
using Managers::GameDataManager;
using Managers::ItemStatus;

// Stored money is set against this same value, so the tests can stand on the edge: 120 buys tool 1
// and 119 does not.
constexpr int kPrice = 120;

// The handler, its bar of three buttons and the three tools' pieces.
Json ToolSetTemplate(bool doNotChangeTools) {
    // The lists run in parallel: entry i of each one belongs to tool i, so they must be filled in
    // the same order.
    Json buttons = Json::array(), icons = Json::array(), locks = Json::array(),
         frames = Json::array(), children = Json::array();
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        // Image and Button share one object, while the icon and the lock are children that can be
        // looked up or hidden on their own.
        children.push_back(
            {{"name", "Tool" + n},
             {"components", Json::array({{{"type", "Image"}}, {{"type", "Button"}}})},
             {"children",
              Json::array({{{"name", "Icon"}, {"components", Json::array({{{"type", "Image"}}})}},
                           {{"name", "Lock"}}})}});
        buttons.push_back("./Bar/Tool" + n);
        icons.push_back("./Bar/Tool" + n + "/Icon");
        locks.push_back("./Bar/Tool" + n + "/Lock");
        // The frame is the button's own Image, so this path is the same as the one in the button
        // list.
        frames.push_back("./Bar/Tool" + n);
    }
    children.push_back(
        {{"name", "PriceOk"},
         {"children",
          Json::array({{{"name", "Text"}, {"components", Json::array({{{"type", "Text"}}})}}})}});
    children.push_back(
        {{"name", "PriceLocked"},
         {"children",
          Json::array({{{"name", "Text"}, {"components", Json::array({{{"type", "Text"}}})}}})}});
    Json tools = Json::array();
    for (int i = 0; i < 3; ++i)
        tools.push_back({{"Icon", "tool_icon_" + std::to_string(i)},
                         {"ObjectPieces", Json::array({"./Pieces/Piece" + std::to_string(i)})}});
    Json pieces = Json::array();
    for (int i = 0; i < 3; ++i) pieces.push_back({{"name", "Piece" + std::to_string(i)}});
    // Handler and bar sit on the root and refer to each other through ".". The bar starts
    // inactive, so a test that finds it active knows it was opened. Tags and animators are left
    // unset, which ToolSetUi accepts because it checks each reference before use.
    return {
        {"template",
         {{"name", "ToolSet"},
          {"components", Json::array({{{"type", "ToolSetHandler"},
                                       {"fields",
                                        {{"_toolSetUi", "."},
                                         {"_rewardedObjects", tools},
                                         {"_coinObjectPrice", kPrice},
                                         {"_doNotChangeTools", doNotChangeTools}}}},
                                      {{"type", "ToolSetUi"},
                                       {"fields",
                                        {{"_toolSetHandler", "."},
                                         {"_mainFrame", "./Bar"},
                                         {"_iconImages", icons},
                                         {"_locks", locks},
                                         {"_selectedFrameRenderers", frames},
                                         {"_coinItemPriceAvailable", "./Bar/PriceOk/Text"},
                                         {"_coinItemPriceLocked", "./Bar/PriceLocked/Text"},
                                         {"_priceTagAvailable", "./Bar/PriceOk"},
                                         {"_priceTagLocked", "./Bar/PriceLocked"},
                                         {"_selectionButtons", buttons}}}}})},
          {"children", Json::array({{{"name", "Bar"}, {"active", false}, {"children", children}},
                                    {{"name", "Pieces"}, {"children", pieces}}})}}}};
}

// Runs the handler and its bar against a started scene. A test calls Open first, then taps through
// Click and reads the outcome from the stored item states, the money, the pieces and the recorded
// events.
class ToolSetTest : public ::testing::Test {
protected:
    // Level `index` of the order Ba, Ca (SlapKing), with `money` stored and the tool states.
    void Open(int index, const std::vector<std::string>& toolsetGames, int money,
              ItemStatus tool1 = ItemStatus::Lock, ItemStatus tool2 = ItemStatus::Lock,
              bool doNotChangeTools = false) {
        // Level, money and tool states are all stored before Start, so the scene comes up with
        // them already in place.
        engine::PlayerPrefs::SetInt(GameDataBase::LEVELKEY, index);
        engine::PlayerPrefs::SetInt(GameDataBase::SCOREKEY, money);
        engine::PlayerPrefs::SetString(
            Managers::RewardedObjectManager::REWARDED_OBJECT_DATA_FIRST_RUN_INIT, "True");
        // Tool 0 is stored as Selected in each test. Passing Selected for another tool therefore
        // stores two selected tools, which the fixed tool set test uses.
        engine::PlayerPrefs::SetInt("SlapKing_0", static_cast<int>(ItemStatus::Selected));
        engine::PlayerPrefs::SetInt("SlapKing_1", static_cast<int>(tool1));
        engine::PlayerPrefs::SetInt("SlapKing_2", static_cast<int>(tool2));
        // Entries are matched with the level's letter: at index 1 the level is Ca, so {"C"} turns
        // the toolset on and {"B"} leaves it off.
        GameConfig::SetToolsetUsingGames(toolsetGames);
        s.SetLevels({LevelIDs::Ba, LevelIDs::Ca}, MiniGameTypes::SlapKing);
        s.SetTemplates({core::testing::TestGameVariant("SlapTools", {{"_gameType", "SlapKing"}})});
        core::testing::AddFeedback(s.scene);
        s.Start();
        engine::Content::AddTemplate("templates/testgame/tool_set.json",
                                     ToolSetTemplate(doNotChangeTools));
        auto* go =
            engine::Content::Instantiate(engine::TemplateRef{"templates/testgame/tool_set.json"});
        // ASSERT_NE needs a function that returns void, so Open hands over its results through the
        // members.
        ASSERT_NE(go, nullptr);
        handler = go->GetComponent<ToolSetHandler>();
        ui = go->GetComponent<ToolSetUi>();
        // The test makes these two calls itself, in this order and on the level now running; the
        // checks after Open look at the state they leave.
        handler->Initialize(s.current());
        handler->CheckItemsStatus();
    }
    // The path starts at the handler's object and has no "./". It must exist, since the result of
    // Find is used unchecked. Inactive parts are found too, such as the closed bar.
    engine::GameObject* Part(const std::string& path) {
        return handler->transform()->Find(path)->gameObject();
    }
    // Reads the piece's own flag, whatever the state of its parents.
    bool Shown(int tool) { return Part("Pieces/Piece" + std::to_string(tool))->activeSelf(); }
    // Invokes the button's listeners directly, without a pointer. It therefore reaches a button on
    // a hidden bar as well, and does nothing when no listener is attached.
    void Click(int tool) {
        Part("Bar/Tool" + std::to_string(tool))->GetComponent<engine::Button>()->onClick.Invoke();
    }
    // Asks the manager and not the bar, so a test can tell a tool that only looks selected from
    // one that is stored as selected.
    ItemStatus Tool(int i) {
        return GameManager::RewardedObjectManager()->GetItemData(MiniGameTypes::SlapKing, i);
    }
    int Events(const std::string& name) { return s.scene.services.analytics().Count(name); }

    // The scene is built on the world, so the world must be declared first: members are
    // constructed in this order and destroyed in reverse.
    engine::testing::TestWorld tw;
    MiniGameScene s{tw};
    // Both stay null until Open has created the template.
    ToolSetHandler* handler = nullptr;
    ToolSetUi* ui = nullptr;
};

struct OffCase {
    const char* name;
    int levelIndex;
    std::vector<std::string> games;
};

class ToolSetOffTest : public ToolSetTest, public ::testing::WithParamInterface<OffCase> {};

// Off: no bar and no subscriptions, yet the selected tool's pieces are the ones shown.
TEST_P(ToolSetOffTest, NoBarNoSubscriptionsButTheSelectedPiecesShow) {
    // 500 is well above the price of 120, so a lack of money cannot be what keeps the bar closed.
    Open(GetParam().levelIndex, GetParam().games, 500);
    EXPECT_FALSE(handler->IsEnabled);
    EXPECT_FALSE(Part("Bar")->activeSelf());
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(1));
    EXPECT_FALSE(Shown(2));
    // Neither a reward for its placement nor a money change reaches it.
    BC_AdUtility::OnRewardedAdWatched.Raise("unit", handler->RewardedPlacement(), AdResult::REWARD);
    GameDataManager::OnBonusGameScored(10);
    // A granted tool is stored within 1.05 s in the tests below, so this wait is long enough for
    // an unwanted grant to show.
    tw.StepSeconds(1.1);
    EXPECT_EQ(Tool(2), ItemStatus::Lock);
    // A locked tool 1 on an open bar would carry a buy action; no listener at all shows that the
    // bar was never set up.
    EXPECT_EQ(Part("Bar/Tool1")->GetComponent<engine::Button>()->onClick.Count(), 0);
}

// The first case stays off although "B" is listed, because Ba is the first level. The second is
// past the first level, but Ca's letter is not in the list. The name becomes part of the test
// name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Off, ToolSetOffTest,
                         ::testing::Values(OffCase{"firstLevel", 0, {"B", "C"}},
                                           OffCase{"letterNotListed", 1, {"B"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The price is an inclusive limit: 120 is enough for 120 and leaves 0.
TEST_F(ToolSetTest, BuyingToolOneWithExactlyThePriceLeavesNoMoney) {
    Open(1, {"C"}, kPrice);
    ASSERT_TRUE(handler->IsEnabled);
    EXPECT_TRUE(Part("Bar")->activeSelf());
    EXPECT_TRUE(Part("Bar/PriceOk")->activeSelf());
    EXPECT_FALSE(Part("Bar/PriceLocked")->activeSelf());
    EXPECT_EQ(Part("Bar/PriceOk/Text")->GetComponent<engine::Text>()->text(), "120");
    EXPECT_TRUE(Part("Bar/Tool1/Lock")->activeSelf());
    Click(1);
    // The money goes and the event is recorded within the tap itself; only the stored tool state
    // needs the wait further down.
    EXPECT_EQ(GameDataManager::Score(), 0);
    EXPECT_EQ(Events(ToolSetHandler::kBuyEvent), 1);
    EXPECT_TRUE(Part("Bar/PriceLocked")->activeSelf()) << "nothing left for another";
    // The bar already marks tool 1 here, before its stored state is checked.
    EXPECT_EQ(ui->LastSelectedIndex(), 1);
    tw.StepSeconds(1.05);
    EXPECT_EQ(Tool(1), ItemStatus::Selected);
    // The tool that was selected falls back to Unlock and stays owned, so just one of the two
    // remains selected.
    EXPECT_EQ(Tool(0), ItemStatus::Unlock);
    EXPECT_FALSE(Shown(0));
    EXPECT_TRUE(Shown(1));
}

TEST_F(ToolSetTest, AMoneyChangeLeavesOneBuyActionOnTheLockedTool) {
    // Three prices, so that a second purchase from the same tap would also be affordable and would
    // show up in the money.
    Open(1, {"C"}, 3 * kPrice);
    // Each money change outside the game re-applies the states to the bar.
    GameDataManager::OnBonusGameScored(5);
    GameDataManager::OnBonusGameScored(5);
    Click(1);
    // 360 + 10 - 120 = 250; a doubled listener would have bought twice and left 130.
    EXPECT_EQ(GameDataManager::Score(), 3 * kPrice + 10 - kPrice) << "one tap buys once";
    EXPECT_EQ(Events(ToolSetHandler::kBuyEvent), 1);
}

TEST_F(ToolSetTest, TooLittleMoneyBuysNothing) {
    // One coin short, 119 against 120, which must already switch to the locked price tag.
    Open(1, {"C"}, kPrice - 1);
    EXPECT_TRUE(Part("Bar/PriceLocked")->activeSelf());
    Click(1);
    tw.StepSeconds(1.1);
    EXPECT_EQ(GameDataManager::Score(), kPrice - 1);
    EXPECT_EQ(Events(ToolSetHandler::kBuyEvent), 0);
    EXPECT_EQ(Tool(1), ItemStatus::Lock);
}

TEST_F(ToolSetTest, ToolZeroAfterTheWatchedToolTwo) {
    // With no money at all, tool 2 can only come from the video.
    Open(1, {"C"}, 0);
    auto& ads = s.scene.services.ads();
    Click(2);
    ASSERT_EQ(ads.Count("ShowRewardedVideo"), 1);
    // The placement is the game type's name followed directly by the event name.
    EXPECT_EQ(ads.calls().back().from, "SlapKingUI_Button_Rewarded_ToolBox_Get");
    // The recorded ad stays open until the test ends it, so the reward arrives here and not at the
    // tap.
    ads.FinishRewarded(AdResult::REWARD);
    tw.StepSeconds(1.05);
    EXPECT_EQ(Tool(2), ItemStatus::Selected);
    EXPECT_TRUE(Shown(2));
    Click(0);
    // Switching between owned tools is stored at once, so no time is stepped between the tap and
    // this check.
    EXPECT_EQ(Tool(0), ItemStatus::Selected);
    EXPECT_EQ(Tool(2), ItemStatus::Unlock);
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(1));
    EXPECT_FALSE(Shown(2));
    // Tool 2 is now a plain unlocked tool: its button selects it, no ad.
    Click(2);
    // Still the one video from the first tap.
    EXPECT_EQ(ads.Count("ShowRewardedVideo"), 1);
    EXPECT_EQ(Tool(2), ItemStatus::Selected);
}

TEST_F(ToolSetTest, WithoutAVideoTheToolStaysLockedAndTheAdIsStillAskedFor) {
    Open(1, {"C"}, 0);
    auto& ads = s.scene.services.ads();
    // The tap below is still recorded as a request, although no video can follow it.
    ads.rewardedReady = false;
    Click(2);
    EXPECT_EQ(Events(ToolSetHandler::kRewardedEvent), 1);
    EXPECT_EQ(s.scene.services.analytics().Count("UI_Button_Rewarded_ToolBox_Get"), 1);
    tw.StepSeconds(1.1);
    EXPECT_EQ(Tool(2), ItemStatus::Lock);
    // A reward for another placement changes nothing either.
    BC_AdUtility::OnRewardedAdWatched.Raise("unit", "SlapKingSpinner", AdResult::REWARD);
    tw.StepSeconds(1.1);
    EXPECT_EQ(Tool(2), ItemStatus::Lock);
}

TEST_F(ToolSetTest, AFixedToolSetShowsToolZeroWhateverIsStored) {
    // Tool 2 is stored as selected and the level's letter is listed, so the last argument alone
    // must keep the bar closed and bring out tool 0's piece.
    Open(1, {"C"}, 500, ItemStatus::Unlock, ItemStatus::Selected, true);
    EXPECT_FALSE(Part("Bar")->activeSelf());
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(1));
    EXPECT_FALSE(Shown(2));
}

TEST_F(ToolSetTest, TheBarClosesWhenTheMinigameEnds) {
    Open(1, {"C"}, 500);
    // Called directly on the handler, without ending the level in the scene.
    handler->OnMiniGameDeActivated();
    EXPECT_FALSE(Part("Bar")->activeSelf());
    // Click ignores that the bar is hidden. With 500 stored a live buy action would leave 380, so
    // unchanged money shows that the listener is gone.
    Click(1);
    EXPECT_EQ(GameDataManager::Score(), 500);
}

}  // namespace
