/*
 * Drives the rating service through Bramblecast and checks what the store records and the log hold
 * afterwards. Boot() loads the boot scene first, because a review runs on the root object. Store
 * answers come on later frames, so the tests step the world between a call and its checks.
 */
#include "services/store/rating_system.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "sdk/records/service_records.h"
#include "sdk/store/store.h"
#include "services/boot/bramblecast.h"
#include "services/testing/boot_fixture.h"

namespace {

using sdk::ServiceRecords;
using services::testing::BootFixture;

class RatingSystemTest : public BootFixture {
protected:
    void Boot() {
        LoadBoot();
        world.StepFrame();
        ASSERT_TRUE(Bramblecast::Initialized());
    }
    static size_t Calls(const char* call) { return ServiceRecords::Calls("store", call).size(); }
    static size_t RatingLines(const engine::LogCapture& log) {
        size_t n = 0;
        for (auto& line : log.Lines())
            if (line.text.rfind("Bramblecast - RatingSystem -> ", 0) == 0) ++n;
        return n;
    }
};

TEST_F(RatingSystemTest, BeforeInitializeTheDefaultOneAnswersAndInitializeBuildsTheAuthoredOne) {
    // Before boot the service carries an empty config. It is fetched again after Boot() because
    // initializing builds another one from the authored settings.
    auto* early = dynamic_cast<RatingSystem*>(&Bramblecast::RatingSystem());
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->ratingSystemConfig.appleAppID, "");
    Boot();
    auto* built = dynamic_cast<RatingSystem*>(&Bramblecast::RatingSystem());
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->ratingSystemConfig.appleAppID, "1000000001");
}

TEST_F(RatingSystemTest, TwoRateCallsRunTwoFlowsEachAnsweredOnALaterFrame) {
    Boot();
    engine::LogCapture log;
    Bramblecast::RatingSystem().Rate();
    Bramblecast::RatingSystem().Rate();
    EXPECT_EQ(Calls("RequestReviewFlow"), 2u);
    EXPECT_EQ(Calls("ReviewFlowAnswer"), 0u) << "answered inside the call";
    world.StepFrames(6);
    auto launches = ServiceRecords::Calls("store", "LaunchReviewFlow");
    ASSERT_EQ(launches.size(), 2u);
    // Different flows show that each routine launched the one from its own request.
    EXPECT_NE(launches[0]["args"]["flow"], launches[1]["args"]["flow"]);
    EXPECT_EQ(Calls("ReviewFlowEnded"), 2u);
    EXPECT_EQ(RatingLines(log), 0u);
}

TEST_F(RatingSystemTest, AFailedStepLogsItsErrorCodeOnceAndEndsTheRoutine) {
    struct Case {
        const char* request;
        const char* launch;
        size_t launches;
        const char* logged;
    };
    // In the first row the request fails, so nothing is launched; in the second the request
    // succeeds and the launch itself fails, leaving one launch.
    const Case cases[] = {
        {"ServiceUnavailable", "NoError", 0, "Bramblecast - RatingSystem -> ServiceUnavailable"},
        {"NoError", "InternalError", 1, "Bramblecast - RatingSystem -> InternalError"},
    };
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        auto& settings = sdk::ReviewClient::Settings();
        settings.requestResult = c.request;
        settings.launchResult = c.launch;
        // The records add up across rows, so each row counts the difference: 0 - 0 for the first,
        // 1 - 0 for the second. The log capture is new for each row and needs no such baseline.
        const size_t launchesBefore = Calls("LaunchReviewFlow");
        engine::LogCapture log;
        Bramblecast::RatingSystem().Rate();
        world.StepFrames(6);
        EXPECT_EQ(Calls("LaunchReviewFlow") - launchesBefore, c.launches);
        ASSERT_EQ(RatingLines(log), 1u);
        for (auto& line : log.Lines()) {
            if (line.text.rfind("Bramblecast - RatingSystem", 0) == 0) {
                EXPECT_EQ(line.text, c.logged);
            }
        }
    }
}

TEST_F(RatingSystemTest, TheRatePageLinkIsRecordedAndNeverOpened) {
    Boot();
    Bramblecast::RatingSystem().OpenRatePage();
    auto links = ServiceRecords::Calls("store", "OpenLink");
    ASSERT_EQ(links.size(), 1u);
    const std::string url = links[0]["args"]["url"];
    EXPECT_NE(url.find("details?id="), std::string::npos);
    EXPECT_NE(url.find("&reviewId=0"), std::string::npos);
    EXPECT_EQ(links[0]["args"]["opened"], false);
}

}  // namespace
