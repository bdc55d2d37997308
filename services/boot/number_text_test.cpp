/*
 * Checks number formatting and parsing against fixed tables, then runs the same checks again under
 * a locale whose decimal separator is a comma. CheckTexts holds the shared expectations, so both
 * runs must give identical texts.
 */
#include "services/boot/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/testing/comma_decimal_locale.h"

namespace {

struct FixedCase {
    double value;
    int decimals;
    const char* text;
};
// At three decimals -0.0000001 first becomes "-0.000" and then loses its sign, while -0.001 keeps
// its own because a nonzero digit remains.
const FixedCase kFixed[] = {
    {0.25, 6, "0.250000"},        {0.35, 6, "0.350000"}, {1.2, 3, "1.200"},
    {0.005, 3, "0.005"},          {-0.001, 3, "-0.001"}, {-0.0000001, 3, "0.000"},
    {1234567.5, 2, "1234567.50"}, {0.0049, 2, "0.00"},   {0.006, 2, "0.01"},
};

struct GeneralCase {
    double value;
    const char* text;
};
const GeneralCase kGeneral[] = {
    {0.25, "0.25"},
    {0.1 + 0.2, "0.3"},  // the 17th digit is not kept
    {1.0 / 3, "0.333333333333333"},
    {123456789012345.0, "123456789012345"},
    {1e15, "1E+15"},
    {0.0001, "0.0001"},
    {0.00001, "1E-05"},
    {-2.5, "-2.5"},
    {0, "0"},
};

void CheckTexts() {
    for (const FixedCase& c : kFixed)
        EXPECT_EQ(NumberText::Fixed(c.value, c.decimals), c.text) << c.value;
    for (const GeneralCase& c : kGeneral) {
        EXPECT_EQ(NumberText::General(c.value), c.text) << c.value;
        // The stored text reads back as the value it was written from, to 15 digits.
        auto back = NumberText::Parse(c.text);
        ASSERT_TRUE(back.has_value()) << c.text;
        // The tolerance is relative: for 1.0 / 3 the text is off by about 3e-16, within the
        // allowed 3e-15. For zero it is 0, so the match must be exact.
        EXPECT_NEAR(*back, c.value, std::abs(c.value) * 1e-14) << c.text;
    }
    EXPECT_EQ(NumberText::Parse(" 0.057 "), 0.057);
    EXPECT_EQ(NumberText::Parse("+3"), 3.0);
    EXPECT_EQ(NumberText::Parse("-0.001"), -0.001);
    // "0,25" and "1.5x" fail because parsing stops before the end, "1e999" because it overflows,
    // and "nan" and "inf" because only finite values are accepted.
    for (const char* bad : {"", " ", "0,25", "abc", "1.5x", "nan", "inf", "1e999", "--1"})
        EXPECT_FALSE(NumberText::Parse(bad).has_value()) << '"' << bad << '"';
}

TEST(NumberTextTest, FixedGeneralAndParsedTexts) {
    CheckTexts();
}

TEST(NumberTextTest, TheSameTextsUnderACommaDecimalLocale) {
    engine::testing::CommaDecimalLocale comma;
    // Skipped, not failed, on machines where such a locale cannot be set.
    if (!comma.active()) GTEST_SKIP() << comma.reason();
    CheckTexts();
}

// Non-finite values get a text from both writers, as Fixed hands them to General, but Parse
// refuses that text, so they do not survive a round trip.
TEST(NumberTextTest, NotANumberIsWrittenButNeverRead) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(NumberText::General(nan), "NaN");
    EXPECT_EQ(NumberText::General(-inf), "-Infinity");
    EXPECT_EQ(NumberText::Fixed(inf, 6), "Infinity");
    EXPECT_FALSE(NumberText::Parse(NumberText::General(nan)).has_value());
}

}  // namespace
