/*
 * Checks how a fetched ECPM document becomes a per-impression value and what the formats report
 * before a fetch has given them one. The parsing cases run ReadDocument and SetValuesFor on a
 * local record. The fetch case looks at the recorded document-store requests instead, since no
 * answer comes back.
 */
#include "services/ads/advanced_bidding_ecpms.h"

#include <gtest/gtest.h>

#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"
#include "sdk/records/service_records.h"

namespace BIToBCOverFirestore {
namespace {

using engine::testing::ExpectError;
using engine::testing::TestWorld;

TEST(AdvancedBiddingECMPsTest, WithoutAFetchEveryFormatReportsNone) {
    TestWorld w;
    EXPECT_EQ(AdvancedBiddingECMPs::InterstitialECPMonetisationValues().Facebook, -1);
    EXPECT_EQ(AdvancedBiddingECMPs::RewardedECPMonetisationValues().Facebook, -1);
    EXPECT_EQ(AdvancedBiddingECMPs::BannerECPMonetisationValues().Facebook, -1);
}

// Documents hold a price per thousand impressions, so 12.5 is stored as 12.5 / 1000 = 0.0125,
// whether written as text or as a number. Text that is not wholly a number, such as "12,5", gives
// 0, while a missing field or an empty document leaves the record at -1 and logs one error.
TEST(AdvancedBiddingECMPsTest, ADocumentSetsEachFieldPerImpression) {
    struct Case {
        const char* document;
        float facebook;
        const char* error;
    } cases[] = {
        {R"({"Facebook": "12.5"})", 0.0125f, nullptr},
        {R"({"Facebook": 12.5})", 0.0125f, nullptr},
        {R"({"Facebook": "lots"})", 0.f, nullptr},
        {R"({"Facebook": "12,5"})", 0.f, nullptr},
        {R"({"AdMob": "3"})", -1.f, "Field named \"Facebook\" could not be found in Firestore!"},
        {"", -1.f, "ECPM Fetching is failed!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        TestWorld w;
        std::optional<ExpectError> expected;
        // The expectation has to exist before the calls below, or the error would be raised with
        // nothing there to count it.
        if (c.error) expected.emplace(c.error);
        ECPMonetisationValuesByNetworkData record;
        AdvancedBiddingECMPs::SetValuesFor(record, AdvancedBiddingECMPs::ReadDocument(c.document));
        EXPECT_FLOAT_EQ(record.Facebook, c.facebook);
        if (expected) {
            EXPECT_EQ(expected->seen(), 1);
        }
    }
}

TEST(AdvancedBiddingECMPsTest, TheFetchAsksThreeDocumentsThatNeverAnswer) {
    TestWorld w;
    AdvancedBiddingECMPs::FetchECPMs("DE", "int-1", "rv-1", "banner-1");
    w.StepSeconds(5);
    auto asked = sdk::ServiceRecords::Calls("document-store", "Request");
    ASSERT_EQ(asked.size(), 3u);
    const char* documents[] = {"int-1", "rv-1", "banner-1"};
    const char* identifiers[] = {"InterstitialECPMs", "RewardedECPMs", "BannerECPMs"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(asked[i]["args"]["collection"], "DE");
        EXPECT_EQ(asked[i]["args"]["document"], documents[i]);
        EXPECT_EQ(asked[i]["args"]["documentIdentifier"], identifiers[i]);
        EXPECT_EQ(asked[i]["args"]["forceServer"], true);
    }
    EXPECT_EQ(AdvancedBiddingECMPs::InterstitialECPMonetisationValues().Facebook, -1);
    // A value set directly is returned as given: 0.002 stays 0.002, without the division by 1000
    // that a document's value gets.
    AdvancedBiddingECMPs::SetRewardedECPMs({0.002f});
    EXPECT_FLOAT_EQ(AdvancedBiddingECMPs::RewardedECPMonetisationValues().Facebook, 0.002f);
}

}  // namespace
}  // namespace BIToBCOverFirestore
