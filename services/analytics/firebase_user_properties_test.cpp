/*
 * Checks what FirebaseUserProperties sends, stores and raises, by reading the recorded user
 * properties next to the preferences. Tests of loading put raw values in the preferences first,
 * since the first call to the class reads all of them at once. Others make their setup calls,
 * clear the record and then compare the exact list that follows, so order and repeats count too.
 */
#include "services/analytics/firebase_user_properties.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/prefs/player_prefs.h"
#include "engine/testing/comma_decimal_locale.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"
#include "services/testing/recording_services.h"

namespace {

using engine::PlayerPrefs;
using engine::testing::ExpectError;
using services::testing::RecordingServices;
using Properties = std::vector<std::pair<std::string, std::string>>;

class FirebaseUserPropertiesTest : public ::testing::Test {
protected:
    // Built before the recording services and destroyed after them, by the order of declaration.
    engine::testing::TestWorld tw;
    RecordingServices services;

    // Returns the recorder's own list, so clearing it forgets the sends made during setup.
    Properties& sent() { return services.analytics().userProperties; }
};

TEST_F(FirebaseUserPropertiesTest, ARevenuePartSendsItselfAndTheTotalWithSixDecimals) {
    FirebaseUserProperties::SetBC_estLTV_RV(0.1);
    FirebaseUserProperties::SetBC_estLTV_Banner(0);
    std::vector<double> totals;
    // Added after the two setup calls, so totals holds just the change under test.
    FirebaseUserProperties::UserLTVChanged().Add([&](double total) { totals.push_back(total); });
    sent().clear();

    FirebaseUserProperties::SetBC_estLTV_INT(0.25);
    EXPECT_EQ(sent(), (Properties{{"BC_estLTV_INT", "0.250000"}, {"BC_estLTV_ALL", "0.350000"}}));
    // Exact comparison works because the code adds in the same order, 0.25 + 0.1, and then a
    // Banner part of 0. Against the literal 0.35 a small tolerance is used instead.
    EXPECT_EQ(totals, std::vector<double>{0.25 + 0.1});
    EXPECT_DOUBLE_EQ(FirebaseUserProperties::BC_estLTV_ALL_DOUBLE(), 0.35);
    EXPECT_EQ(PlayerPrefs::GetString("BC_estLTV_INT"), "0.25");
    // The part that did not change keeps the text stored by its own setter: "0.1", not the six
    // decimals that were sent.
    EXPECT_EQ(PlayerPrefs::GetString("BC_estLTV_RV"), "0.1");
}

TEST_F(FirebaseUserPropertiesTest, IncreasesThatAreNoRevenueChangeNothing) {
    FirebaseUserProperties::SetBC_estLTV_RV(0.5);
    sent().clear();
    for (double amount :
         {-1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        FirebaseUserProperties::Increase_BC_estLTV_RV(amount);
    // A refused amount must not even send the total again, although the total would be unchanged.
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(FirebaseUserProperties::BC_estLTV_RV(), "0.500000");
    EXPECT_EQ(PlayerPrefs::GetString("BC_estLTV_RV"), "0.5");

    FirebaseUserProperties::Increase_BC_estLTV_RV(0.25);
    EXPECT_EQ(FirebaseUserProperties::BC_estLTV_RV(), "0.750000");
}

TEST_F(FirebaseUserPropertiesTest, StoredPartsAreGeneralTextsReadBackWhenFirstUsed) {
    // All four values have to be in place before the first getter, which loads the whole State;
    // one written later would not be seen. The exponent form "1E-05" must parse and come out as
    // plain "0.000010".
    PlayerPrefs::SetString("BC_estLTV_INT", "0.333333333333333");
    PlayerPrefs::SetString("BC_estLTV_RV", "1E-05");
    PlayerPrefs::SetInt("BC_count_RV", 4);
    PlayerPrefs::SetInt("BC_undisclosed_Banner", 2);
    EXPECT_EQ(FirebaseUserProperties::BC_estLTV_INT(), "0.333333");
    EXPECT_EQ(FirebaseUserProperties::BC_estLTV_RV(), "0.000010");
    // Never stored, so it reads as zero without an error.
    EXPECT_EQ(FirebaseUserProperties::BC_estLTV_Banner(), "0.000000");
    EXPECT_EQ(FirebaseUserProperties::BC_count_RV(), "4");
    EXPECT_EQ(FirebaseUserProperties::BC_undisclosed_ALL(), "2");

    // Fifteen significant digits: the 17th digit of 0.1 + 0.2 is not stored.
    FirebaseUserProperties::SetBC_estLTV_Banner(0.1 + 0.2);
    EXPECT_EQ(PlayerPrefs::GetString("BC_estLTV_Banner"), "0.3");
    FirebaseUserProperties::SetBC_estLTV_Banner(1.0 / 3);
    EXPECT_EQ(PlayerPrefs::GetString("BC_estLTV_Banner"), "0.333333333333333");
}

TEST_F(FirebaseUserPropertiesTest, AStoredPartThatIsNotANumberCountsAsZero) {
    PlayerPrefs::SetString("BC_estLTV_Banner", "0,2");
    // The error comes from the load, which the getter below sets off, so the expectation has to
    // exist before it.
    ExpectError unreadable("stored BC_estLTV_Banner \"0,2\" is not a number; counted as 0");
    EXPECT_EQ(FirebaseUserProperties::BC_estLTV_Banner(), "0.000000");
    FirebaseUserProperties::Increase_BC_estLTV_Banner(0.2);
    // Counting starts from 0, so the sum 0.2 replaces the unreadable text and the next run can
    // load it.
    EXPECT_EQ(PlayerPrefs::GetString("BC_estLTV_Banner"), "0.2");
}

TEST_F(FirebaseUserPropertiesTest, CountersAreStoredAndSentAtEveryChange) {
    FirebaseUserProperties::Increase_BC_count_INT(1);
    FirebaseUserProperties::Increase_BC_count_INT(1);
    FirebaseUserProperties::Increase_BC_count_Banner(-1);
    FirebaseUserProperties::Increase_BC_undisclosed_RV(3);
    FirebaseUserProperties::Increase_BC_undisclosed_INT(1);
    // Ad counters go out alone, while each undisclosed count is followed by the total: 3 after the
    // first change, then 3 + 1 = 4. The -1 shows that counters are not held at zero.
    EXPECT_EQ(sent(), (Properties{{"BC_count_INT", "1"},
                                  {"BC_count_INT", "2"},
                                  {"BC_count_Banner", "-1"},
                                  {"BC_undisclosed_RV", "3"},
                                  {"BC_undisclosed_ALL", "3"},
                                  {"BC_undisclosed_INT", "1"},
                                  {"BC_undisclosed_ALL", "4"}}));
    EXPECT_EQ(PlayerPrefs::GetInt("BC_count_INT"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("BC_count_Banner"), -1);
    EXPECT_EQ(PlayerPrefs::GetInt("BC_undisclosed_RV"), 3);
}

TEST_F(FirebaseUserPropertiesTest, RunTextsAreHeldNotStoredAndAllAreSentAgainInOrder) {
    FirebaseUserProperties::SetBC_Tracker("trk");
    FirebaseUserProperties::SetBC_UID("device-1");
    FirebaseUserProperties::SetBC_VXI(1);
    // Values of a run must leave no key behind, or a later run could take them for its own.
    EXPECT_FALSE(PlayerPrefs::HasKey("BC_Tracker"));
    EXPECT_FALSE(PlayerPrefs::HasKey("BC_VXI"));
    // Removes the three sends of the setters, so the list holds one full repeat.
    sent().clear();
    FirebaseUserProperties::ForceSetAllAgain();
    std::vector<std::string> names;
    for (auto& [name, value] : sent()) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{
                         "BC_Tracker", "BC_TrackerName", "BC_ConfigApplied", "BC_ConfigInCache",
                         "BC_UID", "BC_count_INT", "BC_count_RV", "BC_count_Banner", "BC_VXI",
                         "BC_ConversionValue", "BC_estLTV_ALL", "BC_estLTV_INT", "BC_estLTV_RV",
                         "BC_estLTV_Banner", "BC_undisclosed_ALL", "BC_undisclosed_INT",
                         "BC_undisclosed_RV", "BC_undisclosed_Banner"}));
    EXPECT_EQ(sent()[0].second, "trk");
    // The tracker name was never set, yet it is sent as empty text and not left out. The indexes
    // here follow the name list above.
    EXPECT_EQ(sent()[1].second, "");
    EXPECT_EQ(sent()[4].second, "device-1");
    EXPECT_EQ(sent()[8].second, "1");
    EXPECT_EQ(sent()[10].second, "0.000000");
}

TEST_F(FirebaseUserPropertiesTest, RevenueTextsIgnoreACommaDecimalLocale) {
    engine::testing::CommaDecimalLocale comma;
    if (!comma.active()) GTEST_SKIP() << comma.reason();
    // Stored with a point, so a parse that followed the locale would miss the 0.1 and the total
    // would not be "0.350000".
    PlayerPrefs::SetString("BC_estLTV_RV", "0.1");
    FirebaseUserProperties::SetBC_estLTV_INT(0.25);
    EXPECT_EQ(sent(), (Properties{{"BC_estLTV_INT", "0.250000"}, {"BC_estLTV_ALL", "0.350000"}}));
    EXPECT_EQ(PlayerPrefs::GetString("BC_estLTV_INT"), "0.25");
}

}  // namespace
