/*
 * Checks the parameter table and its values: insertion order, refusal of duplicates, how value
 * kinds print, and which operations make a new table or keep the shared one.
 */
#include "services/analytics/analytic_parameters.h"

#include <gtest/gtest.h>

namespace {

TEST(AnalyticParametersTest, KeepsInsertionOrderAndRefusesADuplicateName) {
    AnalyticParameters p;
    EXPECT_TRUE(p.Add("b", 1));
    EXPECT_TRUE(p.Add("a", "text"));
    EXPECT_FALSE(p.Add("b", 2));
    // The refused Add left the first value, 1, in place.
    EXPECT_EQ(*p.Find("b"), AnalyticValue(1));
    // Set replaces in place, so the size stays 2 and "b" is still the first entry.
    p.Set("b", 3);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p.entries()[0].first, "b");
    EXPECT_EQ(p.entries()[0].second, AnalyticValue(3));
    EXPECT_TRUE(p.Remove("b"));
    EXPECT_FALSE(p.ContainsKey("b"));
}

TEST(AnalyticParametersTest, ValuesKeepTheirKindAndPrintPlainly) {
    // A text literal stays text (not a bool).
    EXPECT_NE(AnalyticValue("Game").get<std::string>(), nullptr);
    EXPECT_EQ(AnalyticValue("Game").ToString(), "Game");
    EXPECT_EQ(AnalyticValue(true).ToString(), "True");
    EXPECT_EQ(AnalyticValue(12).ToString(), "12");
    EXPECT_EQ(AnalyticValue(1.5f).ToString(), "1.5");
}

}  // namespace

namespace {

TEST(AnalyticParametersTest, CopiesAreNewTablesWhileSharedAndMovedHandlesStayOnTheSameOne) {
    AnalyticParameters table{{"a", 1}};
    AnalyticParameters copy = table;
    AnalyticParameters shared = table.Share();
    AnalyticParameters moved = std::move(shared);
    // Added after the copy was taken, so only the two handles on the shared table, table and
    // moved, see the second entry.
    table.Add("b", nullptr);
    EXPECT_EQ(copy.size(), 1u);
    EXPECT_TRUE(moved.IsSameTable(table));
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_TRUE(moved.Find("b")->IsNull());
    // Assigning points the handle at a new table; the one it shared is left alone.
    moved = copy;
    EXPECT_EQ(table.size(), 2u);
    EXPECT_FALSE(moved.IsSameTable(table));
}

}  // namespace
