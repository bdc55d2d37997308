/*
 * Checks the list, string and parsing helpers of Extensions against fixed results. Random picks
 * are tested from three sides: scripted draws pin the exact boundaries, a seeded run is replayed,
 * and large samples show that each element is reached. The fixture's TestWorld supplies the log,
 * and tests count lines in it to tell a reported failure from a silent fallback. Errors that a
 * test provokes are announced through ExpectError before the call that logs them.
 */
#include "core/util/extensions.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/testing/scripted_random.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"

namespace {

using Utilities::Extensions;

// Without explicit values A is 0 and B is 1, which the integer conversion check relies on.
enum class MiniTestEnum { A, B };

class ExtensionsTest : public ::testing::Test {
protected:
    engine::testing::TestWorld world;
};

TEST_F(ExtensionsTest, PickWithRemovalEmptiesAOneElementListThenReportsTheEmptyList) {
    engine::testing::ExpectError expected("PickRandom() --> There is no item in the list!");
    std::vector<int> list{42};
    // With a single element the result is certain whatever the draw, so the test needs no scripted
    // source.
    EXPECT_EQ(Extensions::PickRandom(list, true), 42);
    EXPECT_TRUE(list.empty());
    EXPECT_FALSE(world.log().Contains("PickRandom() --> There is no item in the list!"));
    // Picking from the emptied list falls back to the element type's default, 0 for int, and logs
    // one error.
    EXPECT_EQ(Extensions::PickRandom(list, true), 0);
    EXPECT_EQ(world.log().Count("PickRandom() --> There is no item in the list!"), 1);
    std::vector<std::string> names;
    // This pick from an empty list comes after the count, so the count of 1 covers the int picks
    // alone.
    EXPECT_EQ(Extensions::PickRandom(names), "");
}

TEST_F(ExtensionsTest, WeightedPickTakesTheFirstIndexWhoseRunningSumReachesTheDraw) {
    auto& random = core::testing::InstallScriptedRandom();
    struct Case {
        std::vector<float> weights;
        float r;
        int expected;
    };
    // The expectations fit a draw of r times the weight sum. For {1, 0, 3} the sum is 4 and the
    // running sums are 1, 1, 4: r = 0.25 draws 1, which index 0 already reaches, while r = 0.26
    // draws 1.04, which is first reached at index 2.
    const Case cases[] = {
        {{0, 0, 5}, 0.0f, 0},  // a draw of exactly 0 takes the first, whatever its weight
        {{0, 0, 5}, 1e-6f, 2}, {{0, 0, 5}, 0.5f, 2},
        {{0, 0, 5}, 1.0f, 2},  {{1, 1}, 0.5f, 0},  // a tie goes to the lower index
        {{1, 1}, 0.51f, 1},    {{1, 0, 3}, 0.25f, 0},
        {{1, 0, 3}, 0.26f, 2},  // weight 0 is never chosen once r > 0
        {{2, 2, 4}, 1.0f, 2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "r=" << c.r);
        std::vector<float> list = c.weights;
        random.values = {c.r};
        // The counter runs on across cases, so each case compares it with its own starting value.
        int draws = random.rangeDraws;
        int index = Extensions::PickRandomIndexWithProbability<float>(
            list, [](const float& w) { return w; });
        EXPECT_EQ(index, c.expected);
        EXPECT_EQ(random.rangeDraws, draws);  // no uniform draw behind the weighted one
        // The second pick gets the same draw, so it must land on the same index. The elements are
        // their own weights, so the item is compared with the weight at that index.
        random.values = {c.r};
        EXPECT_FLOAT_EQ(
            Extensions::PickRandom<float>(list, false, [](const float& w) { return w; }),
            c.weights[static_cast<size_t>(c.expected)]);
    }
}

TEST_F(ExtensionsTest, AllWeightsZeroFallBackToAUniformIndex) {
    std::vector<int> list{10, 20, 30, 40};
    std::map<int, int> seen;
    // Four equally likely items over 4000 picks average 1000 each with a standard deviation of
    // about 27, so the limits of 850 and 1150 leave more than five deviations on both sides.
    for (int i = 0; i < 4000; ++i)
        ++seen[Extensions::PickRandom<int>(list, false, [](const int&) { return 0.f; })];
    // The loop below visits only items that were picked, so this size check is what catches an
    // item that never came up.
    ASSERT_EQ(seen.size(), 4u);
    for (auto& [item, count] : seen) {
        EXPECT_GT(count, 850) << item;
        EXPECT_LT(count, 1150) << item;
    }
}

TEST_F(ExtensionsTest, UniformPickStaysInRangeAndReachesEveryElement) {
    std::vector<int> list{1, 2, 3};
    std::map<int, int> seen;
    for (int i = 0; i < 300; ++i) ++seen[Extensions::PickRandom(list)];
    // Three keys prove both halves of the claim: a missed element would leave fewer, and a value
    // from outside the list would add another.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(list.size(), 3u);
}

TEST_F(ExtensionsTest, SeededDrawsReplayExactly) {
    // Seeding inside the lambda puts both runs at the same generator state; with the seed set once
    // outside, the second run would continue the sequence instead of repeating it.
    auto run = [] {
        Utilities::Random::SetSeed(99);
        std::vector<int> list{1, 2, 3, 4, 5, 6, 7};
        std::vector<int> out;
        for (int i = 0; i < 20; ++i) out.push_back(Extensions::PickRandom(list));
        return out;
    };
    EXPECT_EQ(run(), run());
}

TEST_F(ExtensionsTest, NoRepeatGoesThroughTheListWithoutTheExcludedThenRefills) {
    const std::vector<char> original{'a', 'b', 'c', 'd'};
    // This pool carries the items still to be handed out from one call to the next, so the caller
    // has to keep it between picks.
    std::vector<char> temp;
    std::multiset<char> firstRound;
    // Excluding 'c' leaves three items, so three picks use up one round. The multiset would show a
    // repeat as a doubled entry.
    for (int i = 0; i < 3; ++i)
        firstRound.insert(Extensions::PickRandomNoRepeat(original, temp, {'c'}));
    EXPECT_EQ(firstRound, (std::multiset<char>{'a', 'b', 'd'}));
    EXPECT_TRUE(temp.empty());
    // The empty pool is refilled by the next pick, not by the one that emptied it. The refill
    // holds a, b and d, and taking one leaves the two checked below.
    char next = Extensions::PickRandomNoRepeat(original, temp, {'c'});
    EXPECT_NE(next, 'c');
    EXPECT_EQ(temp.size(), 2u);
}

TEST_F(ExtensionsTest, RandomElementsAreAShuffledCutCopy) {
    const std::vector<int> list{1, 2, 3, 4, 5};
    // Asking for 9 of 5 elements gives all 5, without repeats or padding.
    auto all = Extensions::GetRandomElements(list, 9);
    EXPECT_EQ(std::multiset<int>(all.begin(), all.end()),
              std::multiset<int>(list.begin(), list.end()));
    EXPECT_EQ(Extensions::GetRandomElements(list, 2).size(), 2u);
    EXPECT_TRUE(Extensions::GetRandomElements(list, 0).empty());
    bool reordered = false;
    // A fair shuffle of five elements returns the original order once in 120 times, so one attempt
    // could fail by chance; twenty in a row practically cannot.
    for (int i = 0; i < 20 && !reordered; ++i)
        reordered = Extensions::GetRandomElements(list, 5) != list;
    EXPECT_TRUE(reordered);
}

TEST_F(ExtensionsTest, MinTakesTheFirstStrictlySmallestBelowTheLargestFloat) {
    engine::testing::ExpectError expected("Min --> There is no item in the list!");
    // 'b' and 'c' tie at 1, and the strict comparison keeps the earlier one.
    std::vector<std::pair<char, float>> items{{'a', 3}, {'b', 1}, {'c', 1}, {'d', 2}};
    auto value = [](const std::pair<char, float>& p) { return p.second; };
    using Item = std::pair<char, float>;
    EXPECT_EQ(Extensions::Min<Item>(items, value).first, 'b');

    // No value here is strictly below the largest float, so nothing is ever taken and the result
    // is the default 0, although the list has items.
    std::vector<int> huge{1, 2};
    EXPECT_EQ(
        Extensions::Min<int>(huge, [](const int&) { return std::numeric_limits<float>::max(); }),
        0);
    std::vector<int> none;
    EXPECT_EQ(Extensions::Min<int>(none, [](const int& v) { return float(v); }), 0);
    // One report across all three calls shows that only the empty list counts as an error, not the
    // list without a usable minimum.
    EXPECT_EQ(world.log().Count("Min --> There is no item in the list!"), 1);
}

TEST_F(ExtensionsTest, UpperCaseAdditionCountsLikeSpreadsheetColumns) {
    struct Case {
        const char* source;
        int amount;
        const char* expected;
    };
    // Letters count as digits 1 to 26 with no zero. "AZ" is 1 * 26 + 26 = 52, and adding 1 gives
    // 53 = 2 * 26 + 1, which is "BA"; "Z" + 27 reaches the same 53. Negative amounts count down,
    // and lower-case text comes back unchanged.
    const Case cases[] = {
        {"A", 0, "A"},    {"A", 1, "B"},   {"A", 25, "Z"},  {"Z", 1, "AA"}, {"AZ", 1, "BA"},
        {"ZZ", 1, "AAA"}, {"AB", 1, "AC"}, {"Z", 27, "BA"}, {"B", -1, "A"}, {"a", 1, "a"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.source << " + " << c.amount);
        EXPECT_EQ(Extensions::UpperCaseAlphabeticAddition(c.source, c.amount), c.expected);
    }
}

TEST_F(ExtensionsTest, CamelCaseSplitStartsARunAtEveryCaseFlip) {
    struct Case {
        const char* text;
        std::vector<std::string> runs;
    };
    // A digit stays in the run it follows. After a digit an upper-case letter still starts a new
    // run, as in "a1B", but a lower-case one does not, as in "A1b". Empty text gives no runs
    // rather than one empty run.
    const Case cases[] = {
        {"", {}},
        {"abc", {"abc"}},
        {"HelloWorld", {"H", "ello", "W", "orld"}},
        {"ABc", {"AB", "c"}},
        {"a1B", {"a1", "B"}},
        {"A1b", {"A1b"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Extensions::SeparateCamelCaseWise(c.text), c.runs);
    }
}

TEST_F(ExtensionsTest, SmallListAndStringHelpers) {
    engine::testing::ExpectError expected(
        "FormatException: Extensions.ParseStringListValuesToInts: \"x\" is not a number");
    EXPECT_EQ(Extensions::Reverse("abc"), "abc");
    EXPECT_EQ(Extensions::CountOf("banana", 'a'), 3);
    EXPECT_EQ(Extensions::CheckCountOfItem(std::vector<int>{1, 2, 1}, 1), 2);
    EXPECT_TRUE(Extensions::CompareTwo(3, 3));

    std::deque<int> queue{3, 4};
    // A list put in front keeps its own order, so the queue becomes 1, 2, 3, 4 before 0 goes ahead
    // of it.
    Extensions::PutFront(queue, std::vector<int>{1, 2});
    Extensions::PutFront(queue, 0);
    Extensions::AddRange(queue, std::vector<int>{5});
    EXPECT_EQ(queue, (std::deque<int>{0, 1, 2, 3, 4, 5}));

    // The integer parser skips empty entries and accepts a leading space, so four strings give
    // three numbers.
    auto ints = Extensions::ParseStringListValuesToInts({"1", "", " 20", "-3"});
    ASSERT_TRUE(ints.has_value());
    EXPECT_EQ(*ints, (std::vector<int>{1, 20, -3}));
    // One unreadable entry refuses the whole list; no partial result comes back.
    EXPECT_FALSE(Extensions::ParseStringListValuesToInts({"1", "x"}).has_value());
    EXPECT_EQ(world.log().Count("Extensions.ParseStringListValuesToInts: \"x\""), 1)
        << "the report names the parser that failed";
    EXPECT_FALSE(world.log().Contains("ToFloats"));
    // Unlike the integer parser, the float parser refuses a list with an empty entry.
    EXPECT_FALSE(Extensions::ParseStringListValuesToFloats({"1.5", ""}).has_value());
    EXPECT_EQ(*Extensions::ParseStringListValuesToFloats({"1.5", "2"}),
              (std::vector<float>{1.5f, 2.f}));

    EXPECT_EQ(Extensions::ConvertListValuesToInt(std::vector<MiniTestEnum>{MiniTestEnum::B}),
              std::vector<int>{1});
    // The second coordinate moves to z, and y becomes 0.
    EXPECT_EQ(Extensions::XY_TO_XZ({1.f, 2.f}), engine::Vector3(1.f, 0.f, 2.f));

    auto* go = world.Make("moved");
    go->transform()->set_position({3, 4, 5});
    Extensions::ResetTransformExtension(go->transform());
    EXPECT_EQ(go->transform()->position(), engine::Vector3(0, 0, 0));
}

}  // namespace
