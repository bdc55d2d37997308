/*
 * Tests a remote configuration client from the outside: when it becomes ready, what a fetch posts,
 * which replies it accepts and what outlives a restart. The first fixture steps a test world by
 * hand and plays the server through a fake HTTP client, so a test starts a fetch, answers it,
 * steps a frame, and then looks at the collected responses, the configuration and the recorded
 * calls. The cache tests build their worlds themselves, since they need to start a fresh one over
 * the same directory.
 */
#include "sdk/remoteconfig/remote_config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/testing/fake_http_client.h"
#include "engine/testing/test_world.h"
#include "sdk/records/service_records.h"

namespace {

namespace fs = std::filesystem;
using engine::net::HttpResult;
using engine::testing::FakeHttpClient;
using engine::testing::NoReply;
using engine::testing::Reply;
using sdk::RemoteConfig;
using sdk::RemoteConfigResponse;
using sdk::RemoteConfigStatus;
using sdk::RemoteConfiguration;
using sdk::ServiceRecords;

constexpr const char* kEndpoint = "http://127.0.0.1:9/remote-config";
// Holds a value of each kind the typed readers tell apart: a string, a whole number, a fraction, a
// boolean, and 6000000000, which is above the 32-bit maximum of 2147483647 and so fits GetLong but
// not GetInt.
constexpr const char* kGoodReply =
    R"({"assignmentId": "a-7", "configs": {"ConfigID": "cfg-7", "InterstitialShowGap": 5,
        "Ratio": 0.25, "IsMopubEnabled": false, "Big": 6000000000}})";

class RemoteConfigTest : public ::testing::Test {
protected:
    RemoteConfigTest() {
        // Members are constructed before this body runs, so the world and the HTTP client are in
        // place when the handler is added. The handler copies each response into the fixture,
        // where a test can read it after the event.
        completedToken = RemoteConfig::FetchCompleted().Add(
            [this](const RemoteConfigResponse& r) { responses.push_back(r); });
    }

    void FetchWithEndpoint() {
        // Set on each call, because a fetch without an endpoint fails without sending anything.
        RemoteConfig::Settings().endpoint = kEndpoint;
        RemoteConfig::Fetch(nlohmann::ordered_json::object(),
                            {{"CurrentConfigID", "FirstTime"}, {"VXI", 1}});
    }

    // Declared first and so destroyed last: the HTTP client, the responses and the token all go
    // while the world still stands.
    engine::testing::TestWorld world;
    FakeHttpClient http;
    std::vector<RemoteConfigResponse> responses;
    engine::EventToken completedToken;
};

TEST_F(RemoteConfigTest, ReadinessComesOnALaterFrameOrAsScriptedOrNever) {
    EXPECT_FALSE(RemoteConfig::IsInitialized()) << "ready inside the first use";
    world.StepFrame();
    EXPECT_TRUE(RemoteConfig::IsInitialized());
    EXPECT_EQ(ServiceRecords::Calls("remote-config", "Ready").size(), 1u);

    // Takes the client back to not being ready, so the next delay is measured from a fresh first
    // use.
    engine::Statics::ResetAll();
    RemoteConfig::Settings().ready = sdk::Delay::Seconds(1.5f);
    EXPECT_FALSE(RemoteConfig::IsInitialized());
    // The two steps close in on the 1.5 second delay from both sides: 1.4 is still short of it,
    // and 1.4 + 0.2 = 1.6 is past it.
    world.StepSeconds(1.4);
    EXPECT_FALSE(RemoteConfig::IsInitialized());
    world.StepSeconds(0.2);
    EXPECT_TRUE(RemoteConfig::IsInitialized());

    engine::Statics::ResetAll();
    RemoteConfig::Settings().ready = sdk::Delay::Never();
    EXPECT_FALSE(RemoteConfig::IsInitialized());
    world.StepSeconds(30);
    EXPECT_FALSE(RemoteConfig::IsInitialized());
}

TEST_F(RemoteConfigTest, AFetchPostsBothRecordsWithItsLimitsAndCompletesOnALaterFrame) {
    FetchWithEndpoint();
    ASSERT_EQ(http.sent().size(), 1u);
    const auto& request = http.sent()[0].request;
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.url, kEndpoint);
    EXPECT_EQ(request.connectTimeoutSeconds, 10);
    EXPECT_EQ(request.totalTimeoutSeconds, 10);
    // Compared as text, so the order of the keys counts as well as their values. The ordered JSON
    // type keeps the order in which FetchWithEndpoint lists the attributes.
    EXPECT_EQ(request.body,
              R"({"userAttributes":{},"appAttributes":{"CurrentConfigID":"FirstTime","VXI":1}})");
    auto fetches = ServiceRecords::Calls("remote-config", "Fetch");
    ASSERT_EQ(fetches.size(), 1u);
    EXPECT_EQ(fetches[0]["args"]["appAttributes"].dump(),
              R"({"CurrentConfigID":"FirstTime","VXI":1})");
    // A fetch counts as pending from the call until its completion has been delivered: 1 here,
    // while the request is open, and 0 after the frame below.
    EXPECT_EQ(RemoteConfig::PendingFetches(), 1);

    ASSERT_TRUE(http.AnswerOldest(Reply(kGoodReply)));
    EXPECT_TRUE(responses.empty()) << "completed inside the reply";
    world.StepFrame();
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_EQ(responses[0].status, RemoteConfigStatus::Success);
    EXPECT_EQ(RemoteConfig::PendingFetches(), 0);

    const RemoteConfiguration& config = RemoteConfig::AppConfig();
    EXPECT_EQ(config.assignmentId, "a-7");
    EXPECT_EQ(config.GetString("ConfigID", "none"), "cfg-7");
    // One success shows in both places, the current configuration and the cached one.
    EXPECT_EQ(RemoteConfig::CachedConfig().assignmentId, "a-7");
    auto done = ServiceRecords::Calls("remote-config", "FetchCompleted");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0]["args"]["status"], "Success");
    EXPECT_EQ(done[0]["args"]["assignmentId"], "a-7");
}

TEST_F(RemoteConfigTest, TypedReadersGiveTheDefaultForAnotherTypeOrAMissingKey) {
    FetchWithEndpoint();
    http.AnswerOldest(Reply(kGoodReply));
    world.StepFrame();
    const RemoteConfiguration& c = RemoteConfig::AppConfig();

    // A whole number can be read as an int, a long or a float, but it is not turned into a string
    // or a boolean. The numeric default of -1 differs from the stored 5, so a fallback would show.
    EXPECT_EQ(c.GetInt("InterstitialShowGap", -1), 5);
    EXPECT_EQ(c.GetLong("InterstitialShowGap", -1), 5);
    EXPECT_FLOAT_EQ(c.GetFloat("InterstitialShowGap", -1), 5.f);
    EXPECT_EQ(c.GetString("InterstitialShowGap", "d"), "d");
    EXPECT_EQ(c.GetBool("InterstitialShowGap", true), true);

    EXPECT_FLOAT_EQ(c.GetFloat("Ratio", -1), 0.25f);
    EXPECT_EQ(c.GetInt("Ratio", -1), -1) << "a fraction is no whole number";

    // The default is the opposite of the stored value, so false can only have come from the reply.
    EXPECT_EQ(c.GetBool("IsMopubEnabled", true), false);
    EXPECT_EQ(c.GetInt("IsMopubEnabled", -1), -1);

    // The reader gives the default instead of cutting the number to 32 bits, which would leave
    // 6000000000 - 4294967296 = 1705032704.
    EXPECT_EQ(c.GetInt("Big", -1), -1) << "out of int range";
    EXPECT_EQ(c.GetLong("Big", -1), 6000000000LL);

    EXPECT_EQ(c.GetInt("ConfigID", -1), -1);
    EXPECT_EQ(c.GetString("Missing", "d"), "d");
    EXPECT_FALSE(c.HasKey("Missing"));
}

TEST_F(RemoteConfigTest, AnythingButTheOneReplyFormFailsAndKeepsTheConfiguration) {
    struct Case {
        const char* name;
        HttpResult result;
    };
    // The first two cases carry the good body, so only the HTTP code can make them fail. The next
    // two have no reply at all. The others keep the default code, with which the good reply
    // succeeds, and so fail by their body alone.
    const std::vector<Case> cases = {
        {"server error", Reply(kGoodReply, 500)},
        {"redirect", Reply(kGoodReply, 302)},
        {"timed out", NoReply(HttpResult::Status::TimedOut, "timed out")},
        {"refused", NoReply(HttpResult::Status::Failed, "connection refused")},
        {"not JSON", Reply("<html>hello</html>")},
        {"empty", Reply("")},
        {"array", Reply("[1,2]")},
        {"no assignment id", Reply(R"({"configs": {}})")},
        {"numeric assignment id", Reply(R"({"assignmentId": 7, "configs": {}})")},
        {"no configs", Reply(R"({"assignmentId": "b"})")},
        {"configs a list", Reply(R"({"assignmentId": "b", "configs": []})")},
        {"nested value", Reply(R"({"assignmentId": "b", "configs": {"k": {"x": 1}}})")},
        {"list value", Reply(R"({"assignmentId": "b", "configs": {"k": [1]}})")},
        {"null value", Reply(R"({"assignmentId": "b", "configs": {"k": null}})")},
        {"more keys", Reply(R"({"assignmentId": "b", "configs": {}, "extra": true})")},
    };
    // A success comes first, so that there is a configuration to lose. The malformed replies that
    // carry an assignment id use "b" or 7, so one that got through would replace "a-7" visibly.
    FetchWithEndpoint();
    http.AnswerOldest(Reply(kGoodReply));
    world.StepFrame();
    ASSERT_EQ(RemoteConfig::AppConfig().assignmentId, "a-7");

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the size check below counts this fetch's completion only.
        responses.clear();
        FetchWithEndpoint();
        ASSERT_TRUE(http.AnswerOldest(c.result));
        world.StepFrame();
        ASSERT_EQ(responses.size(), 1u);
        EXPECT_EQ(responses[0].status, RemoteConfigStatus::Failed);
        EXPECT_FALSE(responses[0].error.empty());
        EXPECT_EQ(RemoteConfig::AppConfig().assignmentId, "a-7");
        EXPECT_EQ(RemoteConfig::AppConfig().GetString("ConfigID", ""), "cfg-7");
    }
    // Failed fetches leave the pending count too, whichever way they failed.
    EXPECT_EQ(RemoteConfig::PendingFetches(), 0);
}

TEST_F(RemoteConfigTest, WithoutAnEndpointAFetchFailsOnTheNextFrameWithoutARequest) {
    // FetchWithEndpoint is not used here, so the endpoint stays unset. The failure still arrives
    // through the completion event on a later frame, not inside the call.
    RemoteConfig::Fetch(nlohmann::ordered_json::object(), nlohmann::ordered_json::object());
    EXPECT_TRUE(responses.empty());
    world.StepFrame();
    ASSERT_EQ(responses.size(), 1u);
    EXPECT_EQ(responses[0].status, RemoteConfigStatus::Failed);
    EXPECT_TRUE(http.sent().empty());
    // The call is recorded even though no request follows, and endpointSet tells the two
    // situations apart.
    EXPECT_EQ(ServiceRecords::Calls("remote-config", "Fetch")[0]["args"]["endpointSet"], false);
}

class RemoteConfigCacheTest : public ::testing::Test {
protected:
    // The process id in the name keeps test processes that run side by side out of each other's
    // directory. Anything left under the same name is removed first, so the test begins with no
    // cache.
    RemoteConfigCacheTest()
        : dir(fs::temp_directory_path() / ("remote_config_test_" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
    }
    ~RemoteConfigCacheTest() override { fs::remove_all(dir); }

    fs::path dir;
};

TEST_F(RemoteConfigCacheTest, TheLastSuccessfulConfigurationSurvivesARestart) {
    {
        // This block is the first run. Its closing brace ends the client and then the world before
        // the second world is built, which stands for the restart.
        engine::testing::TestWorld world;
        FakeHttpClient http;
        RemoteConfig::SetDataDirectory(dir.string());
        EXPECT_TRUE(RemoteConfig::CachedConfig().assignmentId.empty()) << "a first run";
        RemoteConfig::Settings().endpoint = kEndpoint;
        RemoteConfig::Fetch({}, {});
        http.AnswerOldest(Reply(kGoodReply));
        world.StepFrame();
        // A later failure leaves the cache as it was.
        RemoteConfig::Fetch({}, {});
        http.AnswerOldest(Reply("garbage"));
        world.StepFrame();
    }
    EXPECT_TRUE(fs::exists(dir / RemoteConfig::kCacheFileName));
    // No file with the temporary name may remain beside the cache once saving is over.
    EXPECT_FALSE(fs::exists(dir / (std::string(RemoteConfig::kCacheFileName) + ".tmp")));

    engine::testing::TestWorld world;
    RemoteConfig::SetDataDirectory(dir.string());
    const RemoteConfiguration& cached = RemoteConfig::CachedConfig();
    EXPECT_EQ(cached.assignmentId, "a-7");
    EXPECT_EQ(cached.GetString("ConfigID", ""), "cfg-7");
    EXPECT_EQ(cached.GetInt("InterstitialShowGap", 0), 5);
    // This world sends no fetch, so the current configuration has to come from the cache.
    EXPECT_EQ(RemoteConfig::AppConfig().assignmentId, "a-7") << "nothing fetched yet this run";
}

TEST_F(RemoteConfigCacheTest, ADamagedCacheReadsAsNoneWithAWarning) {
    fs::create_directories(dir);
    // Two kinds of damage: text that does not parse, and valid JSON with a list as a value, a form
    // that is refused in a reply as well.
    for (const char* text : {"{not json", R"({"assignmentId": "x", "configs": {"k": [1]}})"}) {
        SCOPED_TRACE(text);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the client reads it.
        std::ofstream(dir / RemoteConfig::kCacheFileName) << text;
        engine::testing::TestWorld world;
        RemoteConfig::SetDataDirectory(dir.string());
        EXPECT_TRUE(RemoteConfig::CachedConfig().assignmentId.empty());
        EXPECT_TRUE(world.log().Contains("unreadable"));
    }
}

}  // namespace
