/*
 * Drives the country lookup through a fake HTTP client and a stepped test world, so each test
 * decides which reply a service gives and when the frame that reads it runs. A lookup starts with
 * FetchCountry, asks the configured services one after another, and ends on the first usable
 * country or when the services run out. Ad impressions are a second source of a country and are
 * raised by hand through the mediation event. The tests check the shared IPLocation state, the
 * requests sent, the obtained event and the "CountryDiff" analytics event, since those four show
 * which source won.
 */
#include "services/location/ip_location.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/net/http.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/fake_http_client.h"
#include "engine/testing/test_world.h"
#include "sdk/mediation/mediation.h"
#include "services/boot/routine_host.h"
#include "services/testing/recording_services.h"

namespace {

using namespace Vantorix::Bramblecast::IPLocation;
using engine::net::HttpResult;
using Status = engine::net::HttpResult::Status;
using engine::testing::NoReply;
using engine::testing::Reply;

// Only the country is set; the other impression fields keep their defaults.
sdk::ImpressionData Impression(std::string country) {
    sdk::ImpressionData data;
    data.country = std::move(country);
    return data;
}

class IPLocationTest : public ::testing::Test {
protected:
    // The hosts must be in the settings before a test calls FetchCountry. Host n goes to service
    // n, and because several services share the path "/json/", the host is what tells their
    // requests apart.
    IPLocationTest() {
        for (int i = 1; i <= 7; ++i)
            IPLocation::Settings().hosts.push_back("http://s" + std::to_string(i) + ".test");
        host = world.MakeWith<RoutineHost>("Host");
        // The handler records each raise of the event, so a test can tell one raise from none or
        // from two.
        obtainedToken = IPLocation::LocationObtained().Add(
            [this](const IPLocationData& data) { obtained.push_back(data); });
    }

    // Answers the running request and runs the frame that reads the reply.
    void Answer(const HttpResult& result) {
        http.AnswerLatestNow(result);
        world.StepFrame();
    }
    // Raises the same mediation event the lookup listens to, so a test can place an impression
    // before, during or after the service requests.
    void TrackImpression(const std::string& country) {
        sdk::Mediation::Events().OnImpressionTrackedEvent.Raise("unit", Impression(country));
    }

    engine::testing::FakeHttpClient http;
    engine::testing::TestWorld world;
    services::testing::RecordingServices services;
    // A plain pointer that the fixture never deletes; one test destroys its game object to end the
    // lookup early.
    RoutineHost* host = nullptr;
    std::vector<IPLocationData> obtained;
    // Declared after `obtained`, so it is destroyed first, while the vector its handler writes to
    // still exists.
    engine::EventToken obtainedToken;
};

// The same reading rule serves plain replies, JSON fields and impressions, so its edge cases are
// pinned here once. White space around the text is dropped before the length is judged: " de\r\n"
// becomes "de" and then "DE", while "T R" keeps its inner blank and is refused.
TEST(IPLocationReadCountry, TakesTwoAsciiLettersTrimmedAndUpperCased) {
    struct Case {
        const char* text;
        // Empty means the text gives no country.
        std::optional<std::string> country;
    };
    // "\xC3\x84X" is three bytes, a two-byte UTF-8 letter and an X, and only ASCII letters count.
    // The last two cases show that quotes and JSON are not unwrapped at this level.
    const Case cases[] = {
        {"TR", "TR"},      {"TR\n", "TR"},
        {" de\r\n", "DE"}, {"uS", "US"},
        {"USA", {}},       {"T", {}},
        {"", {}},          {" \n", {}},
        {"T1", {}},        {"T R", {}},
        {"\xC3\x84X", {}}, {"-", {}},
        {"\"TR\"", {}},    {"{\"c\":\"TR\"}", {}},
    };
    // The quotes in the failure message make blanks and line breaks in the text visible.
    for (const auto& c : cases)
        EXPECT_EQ(IPLocation::ReadCountry(c.text), c.country) << '"' << c.text << '"';
}

TEST_F(IPLocationTest, TheAuthoredServicesAreTheSevenPathsAndFieldsWithTheSettingsHosts) {
    const auto services = IPLocation::PossibleServices();
    ASSERT_EQ(services.size(), 7u);
    // An empty field marks a service whose whole reply is the country. The others name the JSON
    // key to read, and the spelling differs between services, so a reply that is good for one
    // service can be useless for another.
    const std::pair<const char*, const char*> expected[] = {
        {"/v2/free/self/countryCode", ""}, {"/json/", "countryCode"}, {"/json/", "country_code"},
        {"/json/", "country_code"},        {"/json", "country"},      {"/json/", "country_code"},
        {"/json/", "country_code"},
    };
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(services[i].host, "http://s" + std::to_string(i + 1) + ".test");
        EXPECT_EQ(services[i].path, expected[i].first) << i;
        EXPECT_EQ(services[i].field, expected[i].second) << i;
    }
}

// Each case answers the services in order until the lookup ends.
struct LookupCase {
    // Becomes the last part of the generated test name, so it must be unique in the suite and hold
    // only letters and digits.
    const char* name;
    std::vector<HttpResult> replies;
    IPLocationData result;
    std::vector<const char*> errors;  // the error lines the failures write
};

class IPLocationLookupTest : public IPLocationTest,
                             public ::testing::WithParamInterface<LookupCase> {};

// The loop checks the request count before each answer: reply i may only be given once exactly i +
// 1 requests are out. That catches a lookup that asks services in parallel, skips one or repeats
// one.
TEST_P(IPLocationLookupTest, AsksTheServicesInOrderUntilOneGivesACountry) {
    const LookupCase& c = GetParam();
    // The expectations are held in pointers so that all of them live until the test ends, spanning
    // every reply of the case.
    std::vector<std::unique_ptr<engine::testing::ExpectError>> expected;
    for (const char* e : c.errors)
        expected.push_back(std::make_unique<engine::testing::ExpectError>(e));
    IPLocation::FetchCountry(host);
    const auto services = IPLocation::PossibleServices();
    for (std::size_t i = 0; i < c.replies.size(); ++i) {
        ASSERT_EQ(http.sent().size(), i + 1) << "service " << i + 1 << " is asked next";
        const auto& request = http.sent().back().request;
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.url, services[i].host + services[i].path);
        EXPECT_EQ(request.connectTimeoutSeconds, 5);
        EXPECT_EQ(request.totalTimeoutSeconds, 5);
        // The status must stay NotFetched while services remain, even after earlier ones failed; a
        // failure counts for the lookup only once the last service is used up.
        EXPECT_EQ(IPLocation::Data().Status, StatusType::NotFetched);
        Answer(c.replies[i]);
    }
    // Two spare frames give a wrongly continued lookup the chance to send another request.
    world.StepFrames(2);
    EXPECT_EQ(http.sent().size(), c.replies.size()) << "no service is asked after the end";
    EXPECT_EQ(IPLocation::Data(), c.result);
    EXPECT_FALSE(IPLocation::IsRequesting());
    // The event belongs to success alone: a failed lookup ends without raising it.
    if (c.result.Status == StatusType::Obtained)
        EXPECT_EQ(obtained, std::vector<IPLocationData>{c.result});
    else
        EXPECT_TRUE(obtained.empty());
}

// One failure for each of services 1 to 6. Only the refused connection, the HTTP 500 and the
// timeout are expected to write an error line; a reply that arrives but holds no country moves on
// quietly.
const std::vector<HttpResult> kSixFailures = {
    NoReply(Status::Failed, "Connection refused"),
    Reply("oops", 500),
    Reply("<html>not json</html>"),
    Reply(R"({"country_code": "USA"})"),
    NoReply(Status::TimedOut, "Operation timed out after 5000 milliseconds"),
    Reply(R"({"country_code": ""})"),
};

// Takes the list by value, so the shared kSixFailures stays at six entries for the next case.
std::vector<HttpResult> With(std::vector<HttpResult> replies, HttpResult last) {
    replies.push_back(std::move(last));
    return replies;
}

// In SecondWithoutItsFieldMovesOn service 2 is sent "country_code" but reads "countryCode", so it
// yields nothing; service 3 then reads "de" from "country_code" and ignores the "XX" beside it. In
// ReplyFieldsThatAreNoText a number, an array value and a top-level array each fail over until
// service 5 reads "GB" from "country". AllSevenFailing ends with a null field at service 7 and
// leaves the country as "-".
INSTANTIATE_TEST_SUITE_P(
    Cases, IPLocationLookupTest,
    ::testing::Values(
        LookupCase{"FirstServicePlainText", {Reply("TR\n")}, {StatusType::Obtained, "TR"}, {}},
        LookupCase{"SecondWithoutItsFieldMovesOn",
                   {Reply("  "), Reply(R"({"country_code": "DE"})"),
                    Reply(R"({"country_code": "de", "countryCode": "XX"})")},
                   {StatusType::Obtained, "DE"},
                   {}},
        LookupCase{"EachFailureKindFailsOver",
                   With(kSixFailures, Reply(R"({"country_code": "fr"})")),
                   {StatusType::Obtained, "FR"},
                   {"Connection refused", "HTTP 500", "timed out"}},
        LookupCase{"AllSevenFailing",
                   With(kSixFailures, Reply(R"({"country_code": null})")),
                   {StatusType::Failed, "-"},
                   {"Connection refused", "HTTP 500", "timed out"}},
        LookupCase{
            "ReplyFieldsThatAreNoText",
            {Reply("T R"), Reply(R"({"countryCode": 12})"), Reply(R"({"country_code": ["TR"]})"),
             Reply(R"(["TR"])"), Reply(R"({"country": "GB"})")},
            {StatusType::Obtained, "GB"},
            {}}),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

// Three refused replies bring the lookup to service 4, so the impression arrives in the middle of
// a running request. The impression must then do the whole job of a good reply: set the country,
// raise the event once and stop the routine.
TEST_F(IPLocationTest, AnImpressionWhileAServiceIsAskedStopsItsRequestAndEndsTheLookup) {
    IPLocation::FetchCountry(host);
    {
        engine::testing::ExpectError refused("Connection refused");
        for (int i = 0; i < 3; ++i) Answer(NoReply(Status::Failed, "Connection refused"));
    }
    ASSERT_EQ(http.sent().size(), 4u);
    ASSERT_TRUE(IPLocation::IsRequesting());
    TrackImpression("US");
    EXPECT_TRUE(http.sent().back().cancelled) << "service 4's request is cancelled";
    EXPECT_FALSE(IPLocation::IsRequesting());
    EXPECT_EQ(IPLocation::Data(), (IPLocationData{StatusType::Obtained, "US"}));
    // A reply already on its way when the request stopped is never read.
    http.sent().back().done(Reply(R"({"country_code": "TR"})"));
    world.StepFrames(3);
    EXPECT_EQ(IPLocation::Data().Country, "US");
    EXPECT_EQ(http.sent().size(), 4u);
    EXPECT_EQ(obtained.size(), 1u);
    // The impression that supplied the country is not compared with it.
    EXPECT_EQ(services.analytics().Count("CountryDiff"), 0);
}

struct ImpressionCase {
    const char* name;
    const char* impression;
    // Whether the impression should produce a "CountryDiff" event against the obtained "TR".
    bool diff;
};

class IPLocationImpressionTest : public IPLocationTest,
                                 public ::testing::WithParamInterface<ImpressionCase> {};

// "DE" always follows the case's own impression and differs from "TR", so a second comparison
// would raise the count above the expected 0 or 1. An unusable first impression such as "USA"
// sends nothing but still uses up the one comparison.
TEST_P(IPLocationImpressionTest, OnlyTheFirstImpressionAfterTheCountryIsComparedWithIt) {
    const ImpressionCase& c = GetParam();
    IPLocation::FetchCountry(host);
    Answer(Reply("TR"));
    ASSERT_EQ(IPLocation::Data().Country, "TR");
    TrackImpression(c.impression);
    TrackImpression("DE");
    // The added parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(IPLocation::Data(), (IPLocationData{StatusType::Obtained, "TR"}));
    EXPECT_EQ(obtained.size(), 1u);
    EXPECT_EQ(http.sent().size(), 1u);
    ASSERT_EQ(services.analytics().Count("CountryDiff"), c.diff ? 1 : 0);
    if (c.diff) {
        const auto* sent = services.analytics().Last("CountryDiff");
        ASSERT_TRUE(sent->parameters);
        EXPECT_EQ(*sent->parameters,
                  (AnalyticParameters{{"ServicesCountry", "TR"}, {"MoPubCountry", c.impression}}));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, IPLocationImpressionTest,
                         ::testing::Values(ImpressionCase{"Equal", "TR", false},
                                           ImpressionCase{"EqualOnceUpperCased", "tr", false},
                                           ImpressionCase{"Different", "US", true},
                                           ImpressionCase{"NoCountry", "USA", false},
                                           ImpressionCase{"Empty", "", false}),
                         [](const ::testing::TestParamInfo<ImpressionCase>& info) {
                             return std::string(info.param.name);
                         });

// A failed lookup is not final: the impression handler is still waiting, and " us " goes through
// the same trimming and upper-casing as a reply.
TEST_F(IPLocationTest, AfterEveryServiceFailedTheFirstImpressionWithACountryObtainsIt) {
    IPLocation::Settings().hosts = {"http://s1.test"};
    IPLocation::FetchCountry(host);
    // Services 2 to 7 have no host: they fail over at once, asking nothing.
    EXPECT_EQ(http.sent().size(), 1u);
    Answer(Reply("garbage"));
    EXPECT_EQ(IPLocation::Data(), (IPLocationData{StatusType::Failed, "-"}));
    EXPECT_TRUE(obtained.empty());
    TrackImpression(" us ");
    EXPECT_EQ(IPLocation::Data(), (IPLocationData{StatusType::Obtained, "US"}));
    EXPECT_EQ(obtained, (std::vector<IPLocationData>{{StatusType::Obtained, "US"}}));
}

// "USA" gives no country yet spends the first-impression slot, so the valid "DE" after it neither
// ends the lookup nor gets compared later.
TEST_F(IPLocationTest, AnImpressionWithoutACountryIsTheFirstAllTheSame) {
    IPLocation::FetchCountry(host);
    TrackImpression("USA");
    TrackImpression("DE");
    EXPECT_EQ(IPLocation::Data().Status, StatusType::NotFetched);
    EXPECT_TRUE(IPLocation::IsRequesting()) << "service 1 is still being asked";
    Answer(Reply("TR"));
    EXPECT_EQ(IPLocation::Data().Country, "TR");
    EXPECT_EQ(services.analytics().Count("CountryDiff"), 0);
}

// The result is checked before a frame is stepped, because with no service to ask the lookup
// finishes inside FetchCountry itself.
TEST_F(IPLocationTest, WithoutHostsTheLookupFailsAtOnceWithoutARequestOrALogLine) {
    IPLocation::Settings().hosts.clear();
    IPLocation::FetchCountry(host);
    EXPECT_TRUE(http.sent().empty());
    EXPECT_EQ(IPLocation::Data(), (IPLocationData{StatusType::Failed, "-"}));
    world.StepFrames(2);
    EXPECT_TRUE(obtained.empty());
    EXPECT_TRUE(world.log().Lines().empty());
}

TEST_F(IPLocationTest, TheRequestTimeLimitIsASetting) {
    IPLocation::Settings().requestTimeLimitSeconds = 0.5f;
    IPLocation::FetchCountry(host);
    ASSERT_EQ(http.sent().size(), 1u);
    // The float setting can be compared exactly because 0.5 has an exact binary form.
    EXPECT_EQ(http.sent()[0].request.connectTimeoutSeconds, 0.5);
    EXPECT_EQ(http.sent()[0].request.totalTimeoutSeconds, 0.5);
}

// A repeated call must add neither a request nor a second impression handler; the impression at
// the end would expose the latter by raising the event twice.
TEST_F(IPLocationTest, TheLookupStartsOnce) {
    IPLocation::FetchCountry(host);
    IPLocation::FetchCountry(host);
    EXPECT_EQ(http.sent().size(), 1u);
    TrackImpression("US");
    EXPECT_EQ(obtained.size(), 1u) << "one impression handler";
}

// Covers both orders of call. The first callback waits for the event, the second finds the country
// known and runs within the call. Raising the event again by hand shows that the first was dropped
// after its run.
TEST_F(IPLocationTest, DoAfterCountyObtainedRunsOnceWhenTheCountryIsKnown) {
    int before = 0, after = 0;
    IPLocation::DoAfterCountyObtained([&] { ++before; });
    IPLocation::FetchCountry(host);
    Answer(Reply("TR"));
    IPLocation::DoAfterCountyObtained([&] { ++after; });
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    IPLocation::LocationObtained().Raise(IPLocation::Data());
    EXPECT_EQ(before, 1);
}

// A lookup that ended in failure does not count as a known country, so the waiting callback is
// left uncalled.
TEST_F(IPLocationTest, DoAfterCountyObtainedNeverRunsWhenTheLookupFails) {
    IPLocation::Settings().hosts.clear();
    int runs = 0;
    IPLocation::DoAfterCountyObtained([&] { ++runs; });
    IPLocation::FetchCountry(host);
    EXPECT_EQ(IPLocation::Data().Status, StatusType::Failed);
    EXPECT_EQ(runs, 0);
}

TEST_F(IPLocationTest, ARequestWhoseHostIsGoneIsNeverRead) {
    IPLocation::FetchCountry(host);
    engine::Destroy(host->gameObject());
    // The frame is stepped before the reply, so the answer arrives when the host is already gone.
    world.StepFrame();
    http.AnswerLatestNow(Reply("TR"));
    world.StepFrames(2);
    EXPECT_EQ(IPLocation::Data().Status, StatusType::NotFetched);
    EXPECT_TRUE(obtained.empty());
}

}  // namespace
