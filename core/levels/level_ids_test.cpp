/*
 * Checks the level code table from three sides. Chosen codes go through name lookup and back to
 * name and game letter, near-miss names must fail the lookup, and the whole reflected entry list
 * is compared with one rebuilt from the numbering rule.
 */
#include "core/levels/level_ids.h"

#include <gtest/gtest.h>

#include <set>

namespace {

struct CodeCase {
    const char* name;
    int value;
    const char* letter;
};

TEST(LevelIDsTest, NamesValuesAndLettersFollowTheCodeTable) {
    const CodeCase cases[] = {
        {"Aa", 0, "A"},      {"Az", 25, "A"},     {"Ba", 200, "B"},
        {"Bb", 201, "B"},    {"Zz", 2625, "Z"},   {"AAa", 2700, "AA"},
        {"ABa", 2800, "AB"}, {"ABc", 2802, "AB"}, {"ACz", 2925, "AC"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto id = ParseLevelIDs(c.name);
        ASSERT_TRUE(id.has_value());
        EXPECT_EQ(static_cast<int>(*id), c.value);
        EXPECT_EQ(ToString(*id), c.name);
        EXPECT_EQ(GameLetterOf(*id), c.letter);
    }
}

TEST(LevelIDsTest, NamesAreMatchedCaseByCase) {
    for (const char* bad : {"ba", "BA", "aa", "Ba ", "B", "", "ADa", "Ba1", "200"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseLevelIDs(bad).has_value());
    }
}

TEST(LevelIDsTest, EveryCombinationExistsOnceInDeclarationOrder) {
    const auto& entries = engine::EnumNames<LevelIDs>::Get().entries;
    ASSERT_EQ(entries.size(), size_t(kLevelIDsCount));
    const char* letters[] = {"A", "B", "C", "D", "E", "F", "G",  "H",  "I", "J",
                             "K", "L", "M", "N", "O", "P", "Q",  "R",  "S", "T",
                             "U", "V", "W", "X", "Y", "Z", "AA", "AB", "AC"};
    // A set drops duplicates, so its size equals the code count only if no two codes share a
    // value.
    std::set<int> values;
    size_t i = 0;
    // Positions count from 1 because the values do: B is position 2 and starts at 200, AC is
    // position 29 and ends at 2925. Only position 1 departs from the rule and starts at 0.
    for (int position = 1; position <= 29; ++position) {
        for (int variant = 0; variant < 26; ++variant, ++i) {
            std::string name = std::string(letters[position - 1]) + char('a' + variant);
            int value = (position == 1 ? 0 : 100 * position) + variant;
            EXPECT_EQ(entries[i].first, name);
            EXPECT_EQ(entries[i].second, value);
            values.insert(value);
        }
    }
    EXPECT_EQ(values.size(), size_t(kLevelIDsCount));
    // Nothing sits between the A codes and the B codes.
    EXPECT_EQ(*values.upper_bound(25), 200);
}

}  // namespace
