/*
 * Checks that the development analytics hub drops early events, reports bad input and leaves the
 * production services untouched. Error lines are awaited in narrow scopes around the call that
 * should log them, and records kept for each back-end are counted to show that nothing was sent.
 * The hub starts out uninitialised, so a test that needs its checks to run calls Initialize first.
 * The composed lines are compared through the static Describe functions, which need no such call.
 */
#include "services/devtwins/analytic_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"
#include "sdk/records/service_records.h"

namespace {

using engine::testing::ExpectError;

constexpr const char* kTypeError =
    "SendEvent - Parameter type must be string, float, double, int, long";
// Ends with a colon and a space because the tests append the key of the offending parameter.
constexpr const char* kValueTypeError =
    "SendEvent with Value - Parameter type must be string, float, double, int, long : ";

// What the production back-ends would have been asked: the twin must leave them all alone.
size_t BackEndRecords() {
    size_t n = 0;
    // The counts are added up, so a total of zero means that each of the four is empty.
    for (const char* service : {"gameanalytics", "firebase", "facebook", "crash-reports"})
        n += sdk::ServiceRecords::Lines(service).size();
    return n;
}

// Gives each test a new world and a new hub, with a table of two accepted and two refused
// parameters.
class DevelopmentAnalyticManagerTest : public ::testing::Test {
protected:
    engine::testing::TestWorld world;
    Development::AnalyticManager hub;
    // A flag and a missing value are of no type the back-ends take.
    AnalyticParameters mixed{{"Level", 3}, {"Done", true}, {"Tag", "Ba"}, {"Gone", nullptr}};
};

TEST_F(DevelopmentAnalyticManagerTest, EventsBeforeInitializeAreDroppedWhateverTheEnabledFlag) {
    // The hub is shared by both rounds, so the round without enabling has to come first.
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "enabled" : "not enabled");
        if (enabled) hub.EnableAnalytics();
        // No error line either: nothing is looked at before the start.
        hub.SendEvent("A", std::vector<AnalyticPlatform>{});
        hub.SendEvent("A", 1.5f, std::vector<AnalyticPlatform>{});
        hub.SendEvent("A", mixed);
        hub.SendEvent("A", mixed, 2.0f);
        hub.SendEvent("A", mixed, AllAnalyticPlatforms());
        world.StepFrames(3);
    }
    EXPECT_FALSE(hub.IsInitialized());
    EXPECT_EQ(BackEndRecords(), 0u);
}

TEST_F(DevelopmentAnalyticManagerTest, AParameterOfAnotherTypeLogsTheTypeErrorAndNothingElse) {
    hub.Initialize();
    EXPECT_TRUE(hub.IsInitialized());
    EXPECT_FALSE(hub.IsEnabled()) << "initialising does not enable";
    {
        // Done and Gone are both refused, and as this text names no key, the same line is logged
        // for each.
        ExpectError expected(kTypeError);
        hub.SendEvent("A", mixed);
    }
    {
        // Here the key is part of the text, so each refused parameter needs its own expectation.
        ExpectError done(std::string(kValueTypeError) + "Done");
        ExpectError gone(std::string(kValueTypeError) + "Gone");
        hub.SendEvent("A", mixed, 2.0f);
    }
    // Texts, whole numbers of both widths and both floating types pass without a word; the
    // platform-list form checks no type at all.
    hub.SendEvent("B",
                  AnalyticParameters{
                      {"s", "x"}, {"i", 1}, {"l", int64_t{1} << 40}, {"f", 0.5f}, {"d", 0.25}});
    hub.SendEvent("C", mixed, AllAnalyticPlatforms());
    EXPECT_EQ(mixed.size(), 4u) << "the caller's table is left as it was";
    EXPECT_EQ(BackEndRecords(), 0u);
}

TEST_F(DevelopmentAnalyticManagerTest, AnEmptyPlatformListLogsTheProductionError) {
    hub.Initialize();
    {
        ExpectError expected(
            "Bramblecast - AnalyticManager - SendEvent (string label, params AnalyticPlatform[] "
            "platforms) - You should have at least one AnalyticPlatform");
        hub.SendEvent("A", std::vector<AnalyticPlatform>{});
    }
    {
        ExpectError expected(
            "Bramblecast - AnalyticManager - SendEvent (string label, float value, params "
            "AnalyticPlatform[] platforms) - You should have at least one AnalyticPlatform");
        hub.SendEvent("A", 1.0f, std::vector<AnalyticPlatform>{});
    }
    // With one platform in the list the same call passes outside any expected error.
    hub.SendEvent("A", {AnalyticPlatform::Firebase});
    EXPECT_EQ(BackEndRecords(), 0u);
}

TEST_F(DevelopmentAnalyticManagerTest, DescriptionsLeaveOutTheValuesOfOtherTypes) {
    // Level and Tag remain; the flag and the missing value leave no gap in the line.
    EXPECT_EQ(Development::AnalyticManager::DescribeSendEvent("A", mixed),
              "SendEvent -> label : A - parameters : 3 Ba");
    EXPECT_EQ(Development::AnalyticManager::DescribeSendEvent("A", mixed, 2.5f),
              "SendEvent ->\nlabel : A\nparameters :\n Level : 3\n Tag : Ba\nvalue : 2.5");
    EXPECT_EQ(Development::AnalyticManager::DescribeSendEvent(
                  "A", {AnalyticPlatform::GameAnalytics, AnalyticPlatform::Facebook}),
              "SendEvent -> eventName : A - platforms : GameAnalytics,Facebook,");
    // The single platform still has its closing comma, as the commas end the entries and do not
    // separate them.
    EXPECT_EQ(
        Development::AnalyticManager::DescribeSendEvent("A", 1.5f, {AnalyticPlatform::Firebase}),
        "SendEvent -> platforms : Firebase - eventName : A - value : 1.5,");
}

TEST_F(DevelopmentAnalyticManagerTest, UserPropertyDescriptionsNameTheBoundSentOrNone) {
    // The bounds rise from 0, so 7 lands on 5, while -1 lies below the lowest and has nothing to
    // send.
    const std::vector<int> bounds{0, 5, 10};
    EXPECT_EQ(Development::AnalyticManager::DescribeUserProperty("BC_x", 7, bounds),
              "SetUserProperty -> propertyLabel : BC_x - value : 7 - valueList : 0 5 10 - "
              "Sended Value : 5 closestValue : 0");
    EXPECT_EQ(Development::AnalyticManager::DescribeUserProperty("BC_x", -1, bounds),
              "SetUserProperty -> propertyLabel : BC_x - value : -1 - valueList : 0 5 10 - "
              "Dont Send closestValue : 0");
    // The value 18 tells the two answers apart: mid, at 10, is chosen, while high, at 20, is
    // nearer. With -3 there is no bucket to choose, and the nearest part is left out because it
    // was not asked for.
    const DimensionTable dimension{{"low", 0}, {"mid", 10}, {"high", 20}};
    EXPECT_EQ(Development::AnalyticManager::DescribeDimension("SetCustomDimension03", 18, dimension,
                                                              true),
              "SetCustomDimension03 -> value : 18 - dimension : low mid high closestDimension : "
              "mid - nearest : high");
    EXPECT_EQ(Development::AnalyticManager::DescribeDimension("SetCustomDimension01", -3, dimension,
                                                              false),
              "SetCustomDimension01 -> value : -3 - dimension : low mid high - Dont Send");
}

}  // namespace
