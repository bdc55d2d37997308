/*
 * Checks that the review flow follows its script. Settings are loaded as JSON, a flow is requested
 * and launched, and the world is stepped frame by frame to see when the answers come. A second
 * test loads an unknown error name and expects one reported problem.
 */
#include "sdk/store/store.h"

#include <gtest/gtest.h>

#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"
#include "sdk/core/service_settings.h"
#include "sdk/records/service_records.h"

namespace {

using sdk::ReviewClient;
using sdk::StoreErrorCode;

TEST(StoreTest, ScriptedOutcomesAnswerOnTheFramesTheySay) {
    engine::testing::TestWorld world;
    sdk::ServiceSettings::Load({{"store",
                                 {{"requestResult", "NoError"},
                                  {"requestDelay", {{"frames", 2}}},
                                  {"launchResult", "StoreNotFound"},
                                  {"launchDelay", {{"never", true}}}}}},
                               "test");
    int answers = 0;
    sdk::ReviewFlow flow;
    ReviewClient::RequestReviewFlow([&](StoreErrorCode error, sdk::ReviewFlow f) {
        ++answers;
        EXPECT_EQ(error, StoreErrorCode::NoError);
        flow = f;
    });
    // With a delay of two frames, the first step must bring nothing and the second the answer.
    world.StepFrame();
    EXPECT_EQ(answers, 0);
    world.StepFrame();
    EXPECT_EQ(answers, 1);
    EXPECT_GT(flow.id, 0);
    bool launched = false;
    ReviewClient::LaunchReviewFlow(flow, [&](StoreErrorCode) { launched = true; });
    world.StepFrames(20);
    EXPECT_FALSE(launched) << "a never delay answers";
    // The launch is recorded when it is called, so it is there although its answer never comes.
    EXPECT_EQ(sdk::ServiceRecords::Calls("store", "LaunchReviewFlow").size(), 1u);
}

TEST(StoreTest, AnUnknownErrorNameIsReportedAsBadSettings) {
    engine::testing::TestWorld world;
    // Declared before the load, so that it is in place when the error is reported.
    engine::testing::ExpectError expected("requestResult");
    auto problems = sdk::ServiceSettings::Load({{"store", {{"requestResult", "Nope"}}}}, "test");
    EXPECT_EQ(problems.size(), 1u);
}

}  // namespace
