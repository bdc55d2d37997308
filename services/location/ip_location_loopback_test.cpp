// The lookup over the real HTTP client, against one loopback server standing for all seven
// services: each service's base URL is the server with a path prefix of its own ("/s1".."/s7").
#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"
#include "sdk/mediation/mediation.h"
#include "services/boot/routine_host.h"
#include "services/location/ip_location.h"
#include "services/testing/recording_services.h"

namespace {

using namespace Vantorix::Bramblecast::IPLocation;

// What a service answers, after a delay; a delay below 0 holds the answer until the server stops.
struct Answer {
    int status = 200;
    // Left empty, it holds no country, so a service that a test does not set makes the lookup move
    // on.
    std::string body;
    double delaySeconds = 0;
};

// A real server on its own thread that answers by service number and counts what it was asked.
// Tests set the answers and read the counts from their own thread, so both maps stay behind the
// mutex.
class LoopbackServices {
public:
    LoopbackServices() {
        server_.Get(
            R"(/s(\d)/.*)", [this](const httplib::Request& request, httplib::Response& response) {
                // The digit after "/s" in the path is the service number, which is how one server
                // can stand for seven.
                const int service = std::stoi(request.matches[1]);
                Answer answer;
                {
                    std::lock_guard lock(mutex_);
                    // Counted before the delay, so a test can tell that a request has arrived
                    // while its answer is still held back.
                    ++hits_[service];
                    // Copied out so that the wait below runs without the lock; holding it would
                    // block Set, Hits and the other requests for the whole delay.
                    answer = answers_[service];
                }
                const auto until = std::chrono::steady_clock::now() +
                                   std::chrono::duration<double>(answer.delaySeconds);
                // Waits in short naps instead of one long sleep, so that a stopping server is
                // noticed within about 5 ms even when the answer is held without end.
                while (!stopping_ &&
                       (answer.delaySeconds < 0 || std::chrono::steady_clock::now() < until))
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                response.status = answer.status;
                response.set_content(answer.body, "text/plain");
            });
        // One request a connection: a kept-alive one would hold the server's stop for seconds.
        server_.set_keep_alive_max_count(1);
        // Bound here and not on the thread, so the port is known before a test builds its first
        // URL.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~LoopbackServices() {
        // Must come before the stop and the join: a handler with a negative delay leaves its loop
        // only through this flag, and shutting down would otherwise wait for it.
        stopping_ = true;
        server_.stop();
        thread_.join();
    }

    void Set(int service, Answer answer) {
        std::lock_guard lock(mutex_);
        answers_[service] = std::move(answer);
    }
    int Hits(int service) {
        std::lock_guard lock(mutex_);
        // A service that was never asked has no entry yet, and the lookup creates one that reads
        // 0.
        return hits_[service];
    }
    std::string Base(int service) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/s" + std::to_string(service);
    }

    // A base URL where nothing listens: the port of a server that has stopped.
    static std::string Refusing() {
        httplib::Server closed;
        const int port = closed.bind_to_any_port("127.0.0.1");
        closed.stop();
        return "http://127.0.0.1:" + std::to_string(port);
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // Atomic because handlers poll it without taking the mutex.
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::map<int, Answer> answers_;
    std::map<int, int> hits_;
};

// Points all seven services at the loopback server and counts how often a country is announced.
// Real requests need real time, so the tests step frames against the clock until the lookup ends.
class IPLocationLoopbackTest : public ::testing::Test {
protected:
    IPLocationLoopbackTest() {
        for (int i = 1; i <= 7; ++i) IPLocation::Settings().hosts.push_back(server.Base(i));
        // Short enough that a held answer times out quickly; a test that needs a slow answer to
        // succeed raises it.
        IPLocation::Settings().requestTimeLimitSeconds = 0.5f;
        host = world.MakeWith<RoutineHost>("Host");
        IPLocation::LocationObtained().Add([this](const IPLocationData&) { ++obtained; });
    }

    // Steps frames in real time until `done` or a generous limit.
    bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            // Gives up with false, so a lookup that never ends fails its test instead of hanging
            // it.
            if (std::chrono::steady_clock::now() > end) return false;
            world.StepFrame();
            // Yields real time to the server's thread; stepping frames alone would spin without
            // letting a reply arrive.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    static bool Ended() { return IPLocation::Data().Status != StatusType::NotFetched; }

    // Declared first and so destroyed last: the world that runs the requests goes away while the
    // server still exists.
    LoopbackServices server;
    engine::testing::TestWorld world;
    services::testing::RecordingServices services;
    RoutineHost* host = nullptr;
    int obtained = 0;
};

TEST_F(IPLocationLoopbackTest, TheFirstServicesPlainTextEndsTheLookup) {
    // The trailing line feed is trimmed before the length is checked, so three characters still
    // read as a country.
    server.Set(1, {200, "TR\n"});
    IPLocation::FetchCountry(host);
    ASSERT_TRUE(StepUntil(Ended));
    EXPECT_EQ(IPLocation::Data(), (IPLocationData{StatusType::Obtained, "TR"}));
    EXPECT_EQ(obtained, 1);
    for (int i = 2; i <= 7; ++i) EXPECT_EQ(server.Hits(i), 0) << "service " << i;
}

TEST_F(IPLocationLoopbackTest, AReplyWithoutTheServicesFieldMovesOnToTheNext) {
    // Nothing is left of this reply after trimming, so the first service has no country.
    server.Set(1, {200, "\n"});
    // The same body is given to services 2 and 3, but the lookup is expected to end at 3: service
    // 2 is asked for a different field, and a country under another name does not count.
    server.Set(2, {200, R"({"country_code": "DE"})"});
    server.Set(3, {200, R"({"country_code": "DE"})"});
    IPLocation::FetchCountry(host);
    ASSERT_TRUE(StepUntil(Ended));
    EXPECT_EQ(IPLocation::Data(), (IPLocationData{StatusType::Obtained, "DE"}));
    EXPECT_EQ(server.Hits(3), 1);
    EXPECT_EQ(server.Hits(4), 0);
}

TEST_F(IPLocationLoopbackTest, AllSevenFailingLeavesNoCountryAndRaisesNothing) {
    // Two ways to have no country in a successful reply: three letters where two are needed, and a
    // field that is null or absent.
    for (int i = 1; i <= 7; ++i) server.Set(i, {200, i == 1 ? "TUR" : R"({"country": null})"});
    IPLocation::FetchCountry(host);
    ASSERT_TRUE(StepUntil(Ended));
    EXPECT_EQ(IPLocation::Data(), (IPLocationData{StatusType::Failed, "-"}));
    EXPECT_EQ(obtained, 0);
    // One hit each shows that the chain asks every service once and does not start again after the
    // last.
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(server.Hits(i), 1) << "service " << i;
}

TEST_F(IPLocationLoopbackTest, EachFailureKindFailsOverToTheNextService) {
    // Changed before FetchCountry, which copies the hosts; from then on the setting would have no
    // effect.
    IPLocation::Settings().hosts[0] = LoopbackServices::Refusing();
    // In order: a refused connection, an HTTP error, a reply that is not JSON, a country of three
    // letters and an answer held past the time limit. Service 6 then succeeds, and its lower-case
    // "tr" must come out as "TR".
    server.Set(2, {500, "oops"});
    server.Set(3, {200, "<html>not json"});
    server.Set(4, {200, R"({"country_code": "USA"})"});
    server.Set(5, {200, R"({"country": "GB"})", -1});
    server.Set(6, {200, R"({"country_code": "tr"})"});
    // Errors are expected for services 1, 2 and 5 only. Services 3 and 4 replied with status 200,
    // and a reply without a country is not logged.
    engine::testing::ExpectError refused("IPLocation -> " + IPLocation::Settings().hosts[0]);
    engine::testing::ExpectError serverError("IPLocation -> " + server.Base(2));
    engine::testing::ExpectError timedOut("IPLocation -> " + server.Base(5));
    IPLocation::FetchCountry(host);
    ASSERT_TRUE(StepUntil(Ended));
    EXPECT_EQ(IPLocation::Data(), (IPLocationData{StatusType::Obtained, "TR"}));
    for (int i = 2; i <= 6; ++i) EXPECT_EQ(server.Hits(i), 1) << "service " << i;
    EXPECT_EQ(server.Hits(7), 0);
}

TEST_F(IPLocationLoopbackTest, AnImpressionStopsTheRunningRequestWithoutALateAnswer) {
    // Read as plain text, "{}" has the right length of two but no letters; read as JSON, it lacks
    // the field. Either way the lookup moves on to service 4.
    for (int i = 1; i <= 3; ++i) server.Set(i, {200, "{}"});
    server.Set(4, {200, R"({"country_code": "TR"})", 0.3});
    // Well above the 0.3 seconds service 4 takes, so it is the impression that ends the request
    // and not the time limit.
    IPLocation::Settings().requestTimeLimitSeconds = 5;
    IPLocation::FetchCountry(host);
    // The hit is counted before the delay, so the request is in flight and unanswered when the
    // impression is raised.
    ASSERT_TRUE(StepUntil([&] { return server.Hits(4) == 1; }));
    sdk::ImpressionData impression;
    impression.country = "US";
    sdk::Mediation::Events().OnImpressionTrackedEvent.Raise("unit", impression);
    // Checked without stepping a frame: the impression's country is stored within the Raise call
    // itself.
    EXPECT_EQ(IPLocation::Data(), (IPLocationData{StatusType::Obtained, "US"}));
    EXPECT_FALSE(IPLocation::IsRequesting());
    // Past the moment service 4 would have answered: nothing comes of it.
    StepUntil([] { return false; }, 0.8);
    EXPECT_EQ(IPLocation::Data().Country, "US");
    EXPECT_EQ(obtained, 1);
    // The chain stopped at service 4: cancelling its request did not count as a failure that moves
    // on to the next.
    EXPECT_EQ(server.Hits(5), 0);
}

}  // namespace
