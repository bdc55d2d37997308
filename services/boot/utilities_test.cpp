/*
 * Small tests for the helpers around the boot: merging and picking from parameter tables, version
 * comparison, a shared value wrapper, the start tracker and access to fields by name. They are
 * independent of each other, and only the tracker's test needs a world, because its handlers wait
 * for a frame.
 */
#include <gtest/gtest.h>

#include "engine/testing/test_world.h"
#include "services/boot/as_ref_wrapped.h"
#include "services/boot/behaviour_start_tracker.h"
#include "services/boot/dictionary_utilities.h"
#include "services/boot/string_utilities.h"

namespace {

using Mode = DictionaryUtilities::ConflictMode;

// LevelIndex is in both tables, 7 in the target and 9 in the source: SKIP leaves 7 and OVERWRITE
// takes 9. LevelTag is only in the source and is added either way.
TEST(DictionaryUtilitiesTest, AddRangeSkipKeepsAndOverwriteTakesTheSourcesValue) {
    const AnalyticParameters source{{"LevelIndex", 9}, {"LevelTag", "Ba"}};
    AnalyticParameters skip{{"LevelIndex", 7}};
    DictionaryUtilities::AddRange(skip, source, Mode::SKIP);
    EXPECT_EQ(skip, (AnalyticParameters{{"LevelIndex", 7}, {"LevelTag", "Ba"}}));
    AnalyticParameters overwrite{{"LevelIndex", 7}};
    DictionaryUtilities::AddRange(overwrite, source, Mode::OVERWRITE);
    EXPECT_EQ(overwrite, (AnalyticParameters{{"LevelIndex", 9}, {"LevelTag", "Ba"}}));
    // Into itself: nothing changes, nothing is walked twice.
    DictionaryUtilities::AddRange(overwrite, overwrite, Mode::SKIP);
    EXPECT_EQ(overwrite.size(), 2u);
}

TEST(DictionaryUtilitiesTest, SubDictionaryFollowsTheKeysOrderAndSkipsMissingOnes) {
    const AnalyticParameters table{{"a", 1}, {"b", 2}, {"c", 3}};
    // "x" is not in the table and simply adds no entry.
    EXPECT_EQ(DictionaryUtilities::GetSubDictionary(table, {"c", "x", "a"}),
              (AnalyticParameters{{"c", 3}, {"a", 1}}));
    const std::vector<std::string> none{"x", "y"};
    EXPECT_TRUE(DictionaryUtilities::GetSubDictionary(table, none).empty());
}

// Each row is asked in both directions. Both answers are true only for equal texts; for "1.2" and
// "1.2.0" the common parts tie and the length decides.
TEST(StringUtilitiesTest, VersionsCompareByNumericPartsThenByLength) {
    struct Row {
        const char* self;
        const char* from;
        bool greaterOrEqual;
        bool lessOrEqual;
    };
    const Row rows[] = {
        {"1.2", "1.2.0", false, true},
        {"1.2.0", "1.2", true, false},
        {"2.0", "1.9.9", true, false},
        {"1.10", "1.9", true, false},
        {"3.1.4", "3.1.4", true, true},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(std::string(r.self) + " vs " + r.from);
        EXPECT_EQ(StringUtilities::IsVersionGreaterThanOrEqual(r.self, r.from), r.greaterOrEqual);
        EXPECT_EQ(StringUtilities::IsVersionLessThanOrEqual(r.self, r.from), r.lessOrEqual);
    }
    // The unreadable text goes first in one call and second in the other, so both arguments are
    // covered. A trailing space counts as unreadable too.
    for (const char* bad : {"1.x", "1..2", "", "1.2 "}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(StringUtilities::IsVersionGreaterThanOrEqual(bad, "1.0").has_value());
        EXPECT_FALSE(StringUtilities::IsVersionLessThanOrEqual("1.0", bad).has_value());
    }
}

TEST(AsRefWrappedTest, CopiesShareOneValue) {
    AsRefWrapped<int> a = 3;
    AsRefWrapped<int> b = a;
    // Set through the copy must be seen through the first wrapper, and the write through Value()
    // below goes the other way.
    b.Set(5);
    EXPECT_EQ(static_cast<int>(a), 5);
    a.Value() = 6;
    EXPECT_EQ(b.Value(), 6);
}

TEST(BehaviourStartTrackerTest, EarlyHandlersRunAtTheStartAndLateOnesAtOnceExactlyOnce) {
    engine::testing::TestWorld world;
    auto* tracker = world.MakeWith<BehaviourStartTracker>("StartTracker");
    int early = 0, late = 0;
    tracker->AddStarted([&] { ++early; });
    EXPECT_EQ(early, 0);
    world.StepFrame();
    EXPECT_TRUE(tracker->isStarted());
    EXPECT_EQ(early, 1);
    // The start has already happened, so the handler runs inside this call and the result is
    // false.
    EXPECT_FALSE(tracker->AddStarted([&] { ++late; }));
    EXPECT_EQ(late, 1);
    // Further frames must not run either handler again.
    world.StepFrames(3);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1);
}

}  // namespace

#include "services/boot/reflection_utilities.h"

namespace {

// Reflect ties each name to its member; the lookups below go by these names, not by the C++ ones.
struct ValueRecord {
    float interstitial = 1.5f;
    std::string network = "none";
    void Reflect(engine::Fields& f) {
        f.Field("interstitial", interstitial);
        f.Field("network", network);
    }
};

TEST(ReflectionUtilitiesTest, FieldsAreListedReadAndWrittenByName) {
    ValueRecord record;
    auto fields = ReflectionUtilities::GetFields(record);
    ASSERT_EQ(fields.size(), 2u);
    // A double is accepted for a float field; 2.25 has an exact float value.
    EXPECT_TRUE(ReflectionUtilities::SetField(record, "interstitial", 2.25));
    EXPECT_FLOAT_EQ(record.interstitial, 2.25f);
    // Two refusals: a name the record doesn't list, and a number for a text field. The second must
    // also leave the old text in place.
    EXPECT_FALSE(ReflectionUtilities::SetField(record, "rewarded", 1.0));
    EXPECT_FALSE(ReflectionUtilities::SetField(record, "network", 3));
    EXPECT_EQ(record.network, "none");
    const std::string text = ReflectionUtilities::LogAllFields(record, "ValueRecord");
    // rfind from position 0 can only match at the very start, so this checks how the text begins.
    EXPECT_EQ(text.rfind("\n+ValueRecord :\n", 0), 0u);
    EXPECT_NE(text.find("|-network : none \n"), std::string::npos);
    EXPECT_NE(text.find("|-interstitial : 2.25 \n"), std::string::npos);
}

}  // namespace
