/*
 * Pins down how a fill record reads line-item names, rounds revenue and prints itself, along with
 * the reset of a request record, one status name and a reward's text and validity. Name parsing
 * runs from a table: a row supplies the inputs, the name is set, and the network, parsed price,
 * estimate and issue flag are compared. The logged error lines are counted against that same flag.
 */
#include "services/ads/ad_request_fill_data.h"

#include <gtest/gtest.h>

#include "engine/testing/test_world.h"
#include "services/ads/ad_request_data.h"
#include "services/ads/ad_request_status.h"
#include "services/ads/reward.h"

namespace {

using engine::testing::TestWorld;

// Has to match the label and message that FormatIssue passes to the logger, with the logger's
// prefix and arrow around them.
constexpr const char* kFormatLine =
    "Bramblecast - AdRequestFillData -> Line item name format is wrong!!";

TEST(AdRequestFillDataTest, AFreshRecordCountsAsUndisclosedWithoutAnEstimate) {
    AdRequestFillData d;
    EXPECT_EQ(d.precision(), 3);
    EXPECT_TRUE(d.isUndisclosed());
    EXPECT_EQ(d.undisclosed(), 1);
    EXPECT_FALSE(d.isExact());
    // Still the raw revenue's default: an undisclosed record's revenue becomes 0 only once a
    // line-item name is set.
    EXPECT_DOUBLE_EQ(d.estValue(), -1.0);
    EXPECT_EQ(d.lineItemName(), "na");
    EXPECT_EQ(d.networkName, "na");
    EXPECT_FALSE(d.readyToUse);
}

TEST(AdRequestFillDataTest, TheLineItemNameIsReadAsThePrecisionAndNetworkSay) {
    struct Case {
        const char* valueType;
        const char* network;  // as the impression gave it; empty: none
        const char* name;
        double raw;
        // Expected:
        const char* networkAfter;
        // Stays -1 wherever no price is read: exact and undisclosed rows don't look for one, and
        // "twelve" is not a number.
        float parsed;
        double estValue;
        int formatIssue;
    } cases[] = {
        {"estimated", "", "X_a-b-c-d-12_5-AdMob", -1, "AdMob", 0.0125f, 0.0125f, 0},
        {"publisher_defined", "", "X_a-b-c-d-3-Pangle", -1, "Pangle", 0.003f, 0.003f, 0},
        {"estimated", "Given", "X_a-b-c-d-12_5-AdMob", -1, "Given", 0.0125f, 0.0125f, 0},
        {"estimated", "Given", "X_a-b-c-d-12_5", -1, "Given", 0.0125f, 0.0125f, 0},
        // A price but no network: the price stays, the name still counts as malformed.
        {"estimated", "", "X_a-b-c-d-12_5", -1, "", 0.0125f, 0.0125f, 1},
        {"estimated", "", "X_a-b-c-d-twelve-AdMob", -1, "", -1, -1, 1},
        {"estimated", "", "no separator at all", -1, "", -1, -1, 1},
        {"exact", "Given", "malformed", 0.02, "Given", -1, 0.02, 0},
        {"exact", "", "X_a-b-c-d-e-Unity", 0.02, "Unity", -1, 0.02, 0},
        {"exact", "", "MoPub MARKETPLACE bid", 0.02, "Mopub", -1, 0.02, 1},
        {"exact", "", "plain", 0.02, "", -1, 0.02, 1},
        {"Estimated", "AdMob", "X_a-b-c-d-12_5-AdMob", 0.5, "Undisclosed", -1, 0.0, 0},
        {"na", "", "", -1, "Undisclosed", -1, 0.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.valueType) + " " + c.name);
        // Made anew for each row, so the count at the end covers this row's lines alone.
        TestWorld w;
        AdRequestFillData d;
        d.valueType = c.valueType;
        // Even an empty network is assigned, because the default "na" would count as given and
        // keep the name's own network out.
        d.networkName = c.network;
        d.rawRevenue = c.raw;
        // Comes after the other inputs because the setter reads the value type and network, and
        // may overwrite the revenue.
        d.set_lineItemName(c.name);
        EXPECT_EQ(d.lineItemName(), c.name);
        EXPECT_EQ(d.networkName, c.networkAfter);
        EXPECT_FLOAT_EQ(d.parsedEstValue(), c.parsed);
        EXPECT_NEAR(d.estValue(), c.estValue, 1e-9);
        EXPECT_EQ(d.formatIssue, c.formatIssue);
        // The labelled error line is an informational one.
        EXPECT_EQ(w.log().Count(kFormatLine), c.formatIssue);
    }
}

TEST(AdRequestFillDataTest, RevenueIsInHundredThousandthsWithHalvesToEven) {
    // The first two rows land on 12.5 and 13.5, so rounding halves up would give 13 for the first
    // and fail.
    const struct {
        double raw;
        int revenue;
    } cases[] = {{0.000125, 12}, {0.000135, 14}, {0.0125, 1250}, {0, 0}, {-1, -100000}};
    for (const auto& c : cases) {
        AdRequestFillData d;
        d.rawRevenue = c.raw;
        EXPECT_EQ(d.revenue(), c.revenue) << c.raw;
    }
}

TEST(AdRequestFillDataTest, FieldValuesListFieldsThenDerivedValues) {
    AdRequestFillData d;
    d.valueType = "exact";
    d.rawRevenue = 0.5;
    const std::string text = AdRequestFillData::GetFieldValues(d, "AdRequestFillData");
    // A backward search from position 0 can match only at the very start, which makes this a
    // prefix check.
    EXPECT_EQ(text.rfind("\n+AdRequestFillData :\n|-readyToUse : false \n", 0), 0u) << text;
    EXPECT_NE(text.find("|-valueType : exact \n"), std::string::npos);
    EXPECT_LT(text.find("|-formatIssue : 0 \n"), text.find("|-precision : 1 \n"));
    EXPECT_NE(text.find("|-revenue : 50000 \n"), std::string::npos);
}

TEST(AdRequestDataTest, AResetForgetsEverything) {
    // Status, start time and fill data are all moved off their defaults first, so their checks
    // after the reset see a real change.
    AdRequestData r(AdRequestStatus::FILLED, {});
    r.reqStartTime = 4;
    r.fillData = std::make_shared<AdRequestFillData>();
    r.Reset();
    EXPECT_EQ(r.requestStatus, AdRequestStatus::NONE);
    EXPECT_FALSE(r.requestRoutine);
    EXPECT_EQ(r.reqStartTime, -1);
    EXPECT_FALSE(r.fillData);
    EXPECT_EQ(ToString(AdRequestStatus::NO_FILL), "NO_FILL");
}

TEST(RewardTest, ReadsAmountThenLabelAndNeedsBoth) {
    // The quotation marks are part of the reward's text.
    EXPECT_EQ((Reward{"coins", 5}).ToString(), "\"5 coins\"");
    EXPECT_TRUE((Reward{"coins", 5}).IsValid());
    EXPECT_FALSE((Reward{"", 5}).IsValid());
    EXPECT_FALSE((Reward{"coins", 0}).IsValid());
}

}  // namespace
