/*
 * Checks when the fake client's answers run and how cancelling stops them. Requests go through
 * net::Http(), and each completion adds "url:body" to `bodies`, so the order and timing of answers
 * can be compared as plain strings. StepFrame is what lets queued answers run.
 */
#include "engine/testing/fake_http_client.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/testing/test_world.h"

namespace engine::testing {
namespace {

class FakeHttpClientTest : public ::testing::Test {
protected:
    // Sends a request whose answer lands in `bodies` under its url.
    net::RequestId Send(const std::string& url) {
        net::HttpRequest request;
        request.url = url;
        return net::Http().Send(request, [this, url](const net::HttpResult& r) {
            bodies.push_back(url + ":" + r.body);
        });
    }

    TestWorld world;
    // Declared after `world`, so it is installed once the world exists and removed before the
    // world is destroyed.
    FakeHttpClient http;
    std::vector<std::string> bodies;
};

TEST_F(FakeHttpClientTest, AnswerOldestRunsInTheNextFrameOldestFirstAndPassesOverCancelled) {
    Send("a");
    const net::RequestId b = Send("b");
    Send("c");
    http.Cancel(b);
    EXPECT_EQ(http.unanswered(), 2u);
    ASSERT_TRUE(http.AnswerOldest(Reply("1")));
    // "1" went to a; b is cancelled and passed over, so "2" goes to c. Both count as answered
    // before any completion has run.
    ASSERT_TRUE(http.AnswerOldest(Reply("2")));
    EXPECT_FALSE(http.AnswerOldest(Reply("3"))) << "nothing left open";
    EXPECT_TRUE(bodies.empty()) << "answered inside the call";
    world.StepFrame();
    EXPECT_EQ(bodies, (std::vector<std::string>{"a:1", "c:2"}));
    EXPECT_EQ(http.sent().size(), 3u);
    EXPECT_TRUE(http.sent()[1].cancelled);
}

TEST_F(FakeHttpClientTest, AQueuedAnswerOfARequestCancelledAfterwardsNeverRuns) {
    const net::RequestId a = Send("a");
    // Set after "a" was sent, so the rule never sees that request and it stays open for
    // AnswerOldest.
    http.set_rule([](const net::HttpRequest& r) -> std::optional<net::HttpResult> {
        if (r.url == "ruled") return Reply("by rule");
        return std::nullopt;
    });
    Send("ruled");
    Send("open");
    ASSERT_TRUE(http.AnswerOldest(Reply("late")));
    // The answer to "a" is already queued; the id recorded here makes it drop out when the frame
    // runs it.
    http.Cancel(a);
    world.StepFrame();
    EXPECT_EQ(bodies, std::vector<std::string>{"ruled:by rule"});
    EXPECT_EQ(http.unanswered(), 1u) << "the rule left the last one open";
}

TEST_F(FakeHttpClientTest, AnswerLatestNowRunsInsideTheCallAndACancelledOneFails) {
    Send("a");
    Send("b");
    http.AnswerLatestNow(NoReply(net::HttpResult::Status::TimedOut, "timed out"));
    // NoReply carries an empty body, hence "b:" with nothing after the colon. "a" stays open,
    // since only the latest request is answered.
    EXPECT_EQ(bodies, std::vector<std::string>{"b:"});

    http.Cancel(Send("c"));
    EXPECT_NONFATAL_FAILURE(http.AnswerLatestNow(Reply("x")), "the request was cancelled: c");
    EXPECT_EQ(bodies.size(), 1u);
}

}  // namespace
}  // namespace engine::testing
