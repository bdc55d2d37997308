/*
 * Checks how GameConfig turns order text into three parallel lists, how its getters hand out data,
 * and which values it starts with. The parsing tests feed text to LevelOrderParser, or let
 * LevelOrderParse build it, and then read the level, front and end orders back. GameConfig keeps
 * its state class-wide, so tests that run several texts in one body call ResetToBuiltIn before
 * each. Log checks go through the fixture's world.
 */
#include "core/game/game_config.h"

#include <gtest/gtest.h>

#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"

namespace {

// Holding the world as a member gives each test a fresh one, built before the body runs and
// destroyed after it.
class GameConfigTest : public ::testing::Test {
protected:
    engine::testing::TestWorld world;
};

// Converts ids to their codes so that an order can be compared with the strings in
// LocalLevelOrderArray and a failed comparison prints readable text.
std::vector<std::string> Names(const std::vector<LevelIDs>& ids) {
    std::vector<std::string> out;
    for (auto id : ids) out.push_back(ToString(id));
    return out;
}

TEST_F(GameConfigTest, BuiltInOrderParsesToNinetyCodesWithoutMicroGames) {
    GameConfig::LevelOrderParse();
    auto order = Names(GameConfig::LevelOrder());
    ASSERT_EQ(order.size(), 90u);
    // The first and last four codes pin the direction of the order, which the count alone would
    // not.
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
              (std::vector<std::string>{"Ba", "Ra", "Ha", "Ab"}));
    EXPECT_EQ(std::vector<std::string>(order.end() - 4, order.end()),
              (std::vector<std::string>{"Xa", "Ua", "Cc", "Ja"}));
    EXPECT_EQ(order, GameConfig::LocalLevelOrderArray());
    // An entry of -1 means no micro-game. The front and end lists get one entry per level even
    // then, so one index fits all three lists.
    EXPECT_EQ(GameConfig::FrontMicroGameOrder(), std::vector<int>(90, -1));
    EXPECT_EQ(GameConfig::EndMicroGameOrder(), std::vector<int>(90, -1));
    // The text it parsed: quoted items, the last closed by a doubled quote.
    const std::string& text = GameConfig::LocalLevelOrderParsedString();
    // Eleven characters cover two quoted codes of four characters each, their two commas and the
    // quote that opens the third item.
    EXPECT_EQ(text.substr(0, 11), "\"Ba\",\"Ra\",\"");
    // The extra closing quote must not end up in the last code; the comparison with
    // LocalLevelOrderArray above would fail if it did.
    EXPECT_EQ(text.substr(text.size() - 6), ",\"Ja\"\"");
    EXPECT_FALSE(world.log().Contains(GameConfig::kLevelOrderError));
}

TEST_F(GameConfigTest, SecondParseChangesNothing) {
    // A single level is enough to count as an order already set.
    GameConfig::SetLevelOrder({LevelIDs::Ca});
    GameConfig::LevelOrderParse();
    EXPECT_EQ(GameConfig::LevelOrder(), std::vector<LevelIDs>{LevelIDs::Ca});
    // The empty text shows that LevelOrderParse returned before building anything, not that it
    // parsed and then dropped the result.
    EXPECT_TRUE(GameConfig::LocalLevelOrderParsedString().empty());
}

TEST_F(GameConfigTest, ItemsCarryMicroGameEntriesAroundTheCode) {
    struct Case {
        const char* text;
        std::vector<std::string> codes;
        std::vector<int> fronts, ends;
    };
    // Digits before the code go to the front order and digits after it to the end order: 12Pa3
    // gives Pa with 12 and 3. Text after the trailing digits, as in Pa3x, and spaces around the
    // code are ignored. A code may appear twice, as Ba does in the last case.
    const Case cases[] = {
        {"\"12Pa3\"", {"Pa"}, {12}, {3}},
        {"\"Pa3x\"", {"Pa"}, {-1}, {3}},
        {"\"2Ba1\",\"Ca\"", {"Ba", "Ca"}, {2, -1}, {1, -1}},
        {"\" AAa \"", {"AAa"}, {-1}, {-1}},
        // Digits that do not fit 32 bits read as no micro-game.
        {"\"99999999999Ba\"", {"Ba"}, {-1}, {-1}},
        {"\"Ba\",\"Ra\",\"Ba\"\"", {"Ba", "Ra", "Ba"}, {-1, -1, -1}, {-1, -1, -1}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Clears the orders of the previous case, so that a parse that sets nothing cannot pass on
        // leftovers.
        GameConfig::ResetToBuiltIn();
        GameConfig::LevelOrderParser(c.text);
        EXPECT_EQ(Names(GameConfig::LevelOrder()), c.codes);
        EXPECT_EQ(GameConfig::FrontMicroGameOrder(), c.fronts);
        EXPECT_EQ(GameConfig::EndMicroGameOrder(), c.ends);
    }
}

// Two of the cases start with the valid item Ba, and a third starts with it before an empty item.
// The level order must still stay empty, so the parser may not store items as it goes; it has to
// accept the whole text first.
TEST_F(GameConfigTest, MalformedOrderLogsTheErrorAndSetsNothing) {
    engine::testing::ExpectError expected(
        "Remote LevelIDs are mismatched! Please Try Updating The Application");
    const char* cases[] = {
        "\"pa\"",              // wrong case
        "\"Ba\",\"\",\"Ca\"",  // an empty item
        "\"Ba\",\"12\"",       // digits only
        "\"Ba\",\"ADa7\""      // not a code
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        GameConfig::ResetToBuiltIn();
        // A front order set beforehand tells "left alone" apart from "replaced by an empty list",
        // which would look the same if it started empty.
        GameConfig::SetFrontMicroGameOrder({5});
        // Emptied for each case, so the count of one below belongs to this text alone.
        world.log().Clear();
        GameConfig::LevelOrderParser(text);
        EXPECT_EQ(world.log().Count(GameConfig::kLevelOrderError), 1);
        EXPECT_TRUE(GameConfig::LevelOrder().empty());
        EXPECT_EQ(GameConfig::FrontMicroGameOrder(), std::vector<int>{5});
        EXPECT_TRUE(GameConfig::EndMicroGameOrder().empty());
    }
    // Empty text sets no level either. No reset is needed here, because the last case left the
    // level order empty.
    GameConfig::LevelOrderParser("");
    EXPECT_TRUE(GameConfig::LevelOrder().empty());
}

TEST_F(GameConfigTest, CsvSplitKeepsEmptyItemsAndStripsAllOuterQuotes) {
    // The items are separated by a quote, a comma and a quote. That leaves a with two quotes
    // before it, an empty item, and b with three quotes after it; the outer quotes then go,
    // however many there are. The empty item is kept, which lets the parser reject it.
    EXPECT_EQ(GameConfig::CSVToStringArray("\"\"a\",\"\",\"b\"\"\""),
              (std::vector<std::string>{"a", "", "b"}));
    // A bare comma does not separate items, so the text stays in one piece.
    EXPECT_EQ(GameConfig::CSVToStringArray("a,b"), std::vector<std::string>{"a,b"});
}

TEST_F(GameConfigTest, ListsAreCopiesAndLetterChecksAreExact) {
    GameConfig::LevelOrderParse();
    auto order = GameConfig::LevelOrder();
    order.clear();
    EXPECT_EQ(GameConfig::LevelOrder().size(), 90u);
    auto hands = GameConfig::GamesHavingTutorialHand();
    // B goes into the copy only. The later check that CanGameTutorialHand refuses B shows that the
    // lookup reads the stored list.
    hands.push_back("B");
    EXPECT_EQ(GameConfig::GamesHavingTutorialHand(), (std::vector<std::string>{"L", "S", "W"}));
    EXPECT_TRUE(GameConfig::CanGameTutorialHand("W"));
    // Labels are compared with their case.
    EXPECT_FALSE(GameConfig::CanGameTutorialHand("w"));
    EXPECT_FALSE(GameConfig::CanGameTutorialHand("B"));
    for (auto letter : {"A", "B", "W", "AB"}) {
        EXPECT_FALSE(GameConfig::CanGameShowPrimaryMoneyBubble(letter));
        EXPECT_FALSE(GameConfig::CanGameShowSecondaryMoneyBubble(letter));
        EXPECT_FALSE(GameConfig::CanGameShowCollectableKeys(letter));
        EXPECT_FALSE(GameConfig::CanGameShowToolset(letter));
    }
}

TEST_F(GameConfigTest, BuiltInSwitchesKeepTheMetaGameAndSoundOff) {
    EXPECT_FALSE(GameConfig::UseSound());
    EXPECT_FALSE(GameConfig::UseSkipFailScreen());
    EXPECT_FALSE(GameConfig::UseDelayForFail());
    EXPECT_FALSE(GameConfig::CanShowKeySlotsOverlay());
    EXPECT_FALSE(GameConfig::IsDescriptionsActive());
    EXPECT_FALSE(GameConfig::IsRoseButtonRewarded());
    EXPECT_EQ(GameConfig::RateUsShowInEachXCall(), 9999);
    EXPECT_EQ(GameConfig::ShowRateUsAfterLevel(), 9999);
    EXPECT_EQ(GameConfig::NormalChestMinScore(), 50);
    EXPECT_EQ(GameConfig::NormalChestMaxScore(), 500);
    EXPECT_EQ(GameConfig::MegaChestMinScore(), 750);
    EXPECT_EQ(GameConfig::MegaChestMaxScore(), 1500);
    EXPECT_FLOAT_EQ(GameConfig::Sensitivity(), 7.0f);
    EXPECT_FLOAT_EQ(GameConfig::AdShowWithADelayAmount(), 0.0f);
    EXPECT_TRUE(GameConfig::GamesHavingPrimaryMoneyBubble().empty());
    EXPECT_TRUE(GameConfig::GamesHavingKeyBubble().empty());
    // The order is empty until it is parsed or set, so code that reads it earlier gets no levels
    // instead of the built-in ninety.
    EXPECT_TRUE(GameConfig::LevelOrder().empty());
}

TEST_F(GameConfigTest, SensitivityRaisesOnlyOnChange) {
    int raised = 0;
    GameConfig::SensitivityChanged.Add([&] { ++raised; });
    // 7.0 is the built-in value, so this call changes nothing and must stay silent.
    GameConfig::SetSensitivity(7.0f);
    EXPECT_EQ(raised, 0);
    GameConfig::SetSensitivity(8.0f);
    EXPECT_EQ(raised, 1);
    EXPECT_FLOAT_EQ(GameConfig::Sensitivity(), 8.0f);
}

TEST_F(GameConfigTest, DescriptionsByLetterAndAMissingOneReadsEmptyReportedOnce) {
    EXPECT_EQ(GameConfig::GetMiniGameDescription("D"), "Follow The Mom");
    EXPECT_EQ(GameConfig::GetMiniGameDescription("M"), "Block 'Em All!");
    EXPECT_EQ(GameConfig::GetMiniGameDescription("AB"), "Shoot The Dart!");
    EXPECT_EQ(GameConfig::GetMiniGameDescription("A"), "");
    // Drops whatever the lookups above logged, so the single line counted below comes from the two
    // AC lookups.
    world.log().Clear();
    EXPECT_EQ(GameConfig::GetMiniGameDescription("AC"), "");
    EXPECT_EQ(GameConfig::GetMiniGameDescription("AC"), "");
    auto lines = world.log().Lines();
    ASSERT_EQ(lines.size(), 1u);
    // The report has to name the label, or a reader of the log could not tell which description is
    // absent.
    EXPECT_NE(lines[0].text.find("AC"), std::string::npos);
}

TEST_F(GameConfigTest, MiniGameConfigTablesAreMadeOnFirstUse) {
    EXPECT_EQ(GameConfig::GetMiniGameConfig(MiniGameTypes::DartMyEx), nullptr);
    GameConfig::SetMiniGameConfig(MiniGameTypes::DartMyEx, "speed", "1");
    // Setting the same key again replaces its value; the table is created by the first call and
    // reused by the second.
    GameConfig::SetMiniGameConfig(MiniGameTypes::DartMyEx, "speed", "2");
    auto* table = GameConfig::GetMiniGameConfig(MiniGameTypes::DartMyEx);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->at("speed"), "2");
}

}  // namespace
