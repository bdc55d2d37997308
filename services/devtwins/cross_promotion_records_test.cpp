// The cross-promotion records, the manager's development twin and the settings asset with its
// secret.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/content/content.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"
#include "sdk/core/service_settings.h"
#include "services/ads/ad_request_fill_data.h"
#include "services/boot/bramblecast.h"
#include "services/boot/reflection_utilities.h"
#include "services/devtwins/cross_promotion_config.h"
#include "services/devtwins/cross_promotion_manager.h"
#include "services/devtwins/cross_promotion_request.h"
#include "services/devtwins/cross_promotion_response.h"
#include "services/testing/boot_fixture.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;
using engine::testing::ExpectError;

// Runs the record's own Reflect in write mode on a fresh object, so the result holds just what
// that record lists. The parameter is a non-const reference because Reflect is a non-const member
// that serves reading as well.
template <typename T>
Json Write(T& record) {
    Json out = Json::object();
    engine::Fields f(engine::Fields::Mode::Write, &out, nullptr);
    record.Reflect(f);
    return out;
}

// Takes the record by value so that a temporary such as CrossPromotionAction{} can be passed,
// which the non-const reference of Write would refuse. A set drops the order, so moving a line
// within a Reflect list does not fail the test.
template <typename T>
std::set<std::string> Keys(T record) {
    std::set<std::string> keys;
    // The written object needs a name: items() only refers to it, and a temporary could be gone
    // before the loop runs.
    const Json written = Write(record);
    for (auto& [key, value] : written.items()) keys.insert(key);
    return keys;
}

// The braces call the constructor with thirteen parameters, so position alone decides where a
// value lands: 3 becomes session_id and 42 app_build. The strings all differ, which lets a test
// notice two that were swapped.
CrossPromotionActionMeta SampleMeta() {
    return {"udid-1", "Android", "ad-id",  "org.bramble.game", 3, "1.2.0", "14", "Pixel", "wifi",
            "1.0",    42,        "2022.3", 1700000000123};
}

TEST(CrossPromotionRecords, EachWritesTheKeysOfTheExchange) {
    using S = std::set<std::string>;
    // Each pair holds the keys a record writes and the keys expected of it. Comparing whole sets
    // catches an extra key as well as a missing one, and default-made records are enough because
    // the values are not looked at.
    const std::vector<std::pair<S, S>> cases = {
        {Keys(CrossPromotionAction{}), {"type", "meta"}},
        {Keys(CrossPromotionRequestAction{}), {"type", "meta", "placement"}},
        {Keys(CrossPromotionClickAction{}), {"type", "meta", "data"}},
        {Keys(CrossPromotionActionMeta{}),
         {"udid", "platform", "advertising_id", "bundle_id", "session_id", "sdk_version",
          "os_version", "device", "connection_type", "app_version", "app_build", "engine_version",
          "client_ts"}},
        {Keys(CrossPromotionActionData{}), {"req_id", "strategy", "campaign"}},
        {Keys(CrossPromotionActionStrategy{}), {"id", "version"}},
        {Keys(CrossPromotionActionCampaign{}), {"id", "version"}},
        {Keys(CrossPromotionActionPlacement{}), {"placement_type"}},
        {Keys(CrossPromotionResponse{}), {"status", "req_id"}},
        {Keys(CrossPromotionFillResponse{}),
         {"status", "req_id", "project", "campaign", "strategy"}},
        {Keys(CrossPromotionErrorResponse{}), {"status", "req_id", "code", "message"}},
        {Keys(CrossPromotionResponseProject{}), {"store_url", "bundle_id"}},
        {Keys(CrossPromotionResponseCampaign{}), {"id", "version", "image_url"}},
        {Keys(CrossPromotionResponseStrategy{}), {"id", "version"}},
    };
    // The index printed on failure counts from zero in the order above: 0 is CrossPromotionAction,
    // 3 is CrossPromotionActionMeta and 13 is CrossPromotionResponseStrategy. A new case put in
    // the middle shifts the numbers after it.
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].first, cases[i].second) << i;
}

TEST(CrossPromotionRecords, ARequestIsMadeFromItsFieldsInOrderAndSetValuesChangesThree) {
    CrossPromotionRequestAction request("request", SampleMeta(),
                                        CrossPromotionActionPlacement("interstitial"));
    Json sent = Write(request);
    EXPECT_EQ(sent["type"], "request");
    EXPECT_EQ(sent["placement"]["placement_type"], "interstitial");
    // Compares the complete meta object, so a constructor argument stored in the wrong field or a
    // key bound to the wrong member shows up here.
    EXPECT_EQ(sent["meta"], (Json{{"udid", "udid-1"},
                                  {"platform", "Android"},
                                  {"advertising_id", "ad-id"},
                                  {"bundle_id", "org.bramble.game"},
                                  {"session_id", 3},
                                  {"sdk_version", "1.2.0"},
                                  {"os_version", "14"},
                                  {"device", "Pixel"},
                                  {"connection_type", "wifi"},
                                  {"app_version", "1.0"},
                                  {"app_build", 42},
                                  {"engine_version", "2022.3"},
                                  {"client_ts", 1700000000123}}));

    // The first JSON was already written to its own object, so changing the record now leaves it
    // as it was and the two can be compared.
    request.meta.SetValues(4, "cellular", 1700000009999);
    Json again = Write(request);
    // The expected result starts as a copy of the first one and gets three edits: session 3
    // becomes 4, wifi becomes cellular and client_ts goes from 1700000000123 to 1700000009999.
    // Equality then also proves that type, placement and the ten other meta fields stayed put.
    Json expected = sent;
    expected["meta"]["session_id"] = 4;
    expected["meta"]["connection_type"] = "cellular";
    expected["meta"]["client_ts"] = 1700000009999;
    EXPECT_EQ(again, expected) << "only the three changing fields move";
}

TEST(CrossPromotionRecords, AClickCarriesTheStrategyAndCampaignSetDataReplaces) {
    // The braced pairs become strategy s1 version 1 and campaign c1 version 2, in that order. Both
    // are replaced below, while req-7 has to survive.
    CrossPromotionClickAction click("click", SampleMeta(),
                                    CrossPromotionActionData("req-7", {"s1", "1"}, {"c1", "2"}));
    click.data.strategy.SetData("s2", "5");
    click.data.campaign.SetData("c9", "6");
    Json data = Write(click)["data"];
    EXPECT_EQ(data, (Json{{"req_id", "req-7"},
                          {"strategy", {{"id", "s2"}, {"version", "5"}}},
                          {"campaign", {{"id", "c9"}, {"version", "6"}}}}));
}

TEST(CrossPromotionRecords, AFillIsReadByTheKeysOfTheExchange) {
    Json reply = {
        {"status", "fill"},
        {"req_id", "req-7"},
        {"project", {{"store_url", "market://details?id=org.other"}, {"bundle_id", "org.other"}}},
        {"campaign", {{"id", "c1"}, {"version", "2"}, {"image_url", "https://x/i.png"}}},
        {"strategy", {{"id", "s1"}, {"version", "1"}}}};
    CrossPromotionFillResponse fill;
    // Reading goes through the same Reflect list as writing, with the mode deciding the direction.
    // The reply must outlive the reader, which gets its address.
    engine::Fields reader(engine::Fields::Mode::Read, &reply, nullptr);
    fill.Reflect(reader);
    // The value checks further down sample only some fields. These two look at the reply as a
    // whole, asking for no field error and no key left over.
    EXPECT_TRUE(reader.errors().empty());
    EXPECT_TRUE(reader.UnvisitedKeys().empty());
    EXPECT_EQ(fill.status, "fill");
    EXPECT_EQ(fill.req_id, "req-7");
    EXPECT_EQ(fill.project.bundle_id, "org.other");
    EXPECT_EQ(fill.campaign.image_url, "https://x/i.png");
    EXPECT_EQ(fill.strategy.id, "s1");

    // The base class supplies status and req_id and the derived one code and message, and all four
    // must end up side by side in one flat object. The code is text, "404", not a number.
    CrossPromotionErrorResponse error("error", "req-8", "404", "no fill");
    EXPECT_EQ(
        Write(error),
        (Json{{"status", "error"}, {"req_id", "req-8"}, {"code", "404"}, {"message", "no fill"}}));
    // The fill is passed by value, so the result keeps a copy of its own, and a null texture is
    // accepted.
    CrossPromotionResult result(nullptr, fill, true);
    EXPECT_EQ(result.texture, nullptr);
    EXPECT_EQ(result.response.campaign.id, "c1");
    EXPECT_TRUE(result.showed);
}

TEST(CrossPromotionTwin, NeverHasAPromotionAndNeverTells) {
    engine::testing::TestWorld world;
    Development::CrossPromotionManager twin;
    // The calls go through the interface, so it is the virtual overrides that get tested.
    ICrossPromotionManager& manager = twin;
    int loaded = 0, failed = 0;
    // The handlers are added before the first call, so a notification raised as early as
    // Initialize would be counted too.
    manager.OnCrossPromotionLoaded().Add([&](engine::Texture2D*) { ++loaded; });
    manager.OnCrossPromotionFailed().Add([&] { ++failed; });
    CrossPromotionConfig config;
    // A null host does no harm here, since the twin's Initialize ignores both parameters.
    manager.Initialize(nullptr, &config);
    manager.RequestAd(1);
    // Stepping frames after the request, and again after the store page, gives a delayed
    // notification the chance to arrive before the counters are checked.
    world.StepFrames(3);
    manager.ShowStorePage(1);
    world.StepFrames(3);
    EXPECT_FALSE(manager.IsAdLoaded());
    EXPECT_FALSE(manager.IsAdShowed());
    EXPECT_EQ(manager.GetAdTexture(), nullptr);
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(failed, 0);
}

// GoogleTest builds a new fixture object for each test, so each one starts with a test world of
// its own.
class CrossPromotionConfigTest : public ::testing::Test {
protected:
    engine::testing::TestWorld world;
};

// Gives no service settings of its own, so it relies on no secret being left over from another
// test: the secret sits in a static variable that outlives a single Load.
TEST_F(CrossPromotionConfigTest, TheShippedRecordHasNoKeyNoSecretAndBuildOne) {
    auto config = CrossPromotionConfig::Load("services/cross_promotion_config.json");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->API_KEY, "");
    EXPECT_EQ(config->API_SECRET, "");
    EXPECT_EQ(config->BUILD, 1);
}

TEST_F(CrossPromotionConfigTest, TheSecretComesFromTheSettingsAndIsNeverShown) {
    // The settings have to be loaded before the record, because CrossPromotionConfig::Load copies
    // the secret as it stands at that moment. An empty result means no problem was reported.
    EXPECT_TRUE(sdk::ServiceSettings::Load({{"crossPromotion", {{"API_SECRET", "s3cr3t-value"}}}},
                                           "run.json")
                    .empty());
    auto config = CrossPromotionConfig::Load("services/cross_promotion_config.json");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->API_SECRET, "s3cr3t-value");
    // Takes both dumps while the record really holds the secret, so "<redacted>" in the text comes
    // from the field table, not from a missing value.
    const std::string logged = ReflectionUtilities::LogAllFields(*config, "CrossPromotionConfig");
    const std::string dumped = AdRequestFillData::GetFieldValues(*config, "CrossPromotionConfig");
    for (const std::string& text : {logged, dumped}) {
        EXPECT_EQ(text,
                  "\n+CrossPromotionConfig :\n|-API_KEY :  \n|-API_SECRET : <redacted> \n"
                  "|-BUILD : 1 \n");
    }
    EXPECT_FALSE(world.log().Contains("s3cr3t-value"));
}

TEST_F(CrossPromotionConfigTest, ASecretOfTheWrongKindInTheSettingsIsRefusedUnquoted) {
    // Declared ahead of the load so that the expectation is already in place when the error is
    // raised.
    ExpectError refused("crossPromotion.API_SECRET: expected a string");
    auto problems =
        sdk::ServiceSettings::Load({{"crossPromotion", {{"API_SECRET", 987654321}}}}, "run.json");
    ASSERT_EQ(problems.size(), 1u);
    // The message names the key and the expected kind but must not contain the number, because a
    // value of the wrong kind may still be the secret.
    EXPECT_EQ(problems[0].find("987654321"), std::string::npos) << problems[0];
    auto config = CrossPromotionConfig::Load("services/cross_promotion_config.json");
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->API_SECRET, "");
}

class CrossPromotionRootTest : public services::testing::BootFixture {};

TEST_F(CrossPromotionRootTest, TheRootHoldsTheShippedSettingsWithTheRunsSecret) {
    // The run's settings come before LoadBoot, since a record loaded earlier would have copied the
    // secret too soon.
    sdk::ServiceSettings::Load({{"crossPromotion", {{"API_SECRET", "run-secret"}}}}, "run.json");
    LoadBoot();
    world.StepFrame();
    // A fatal check, because the next line dereferences the stored root.
    ASSERT_NE(Bramblecast::Stored(), nullptr);
    CrossPromotionConfig& config = Bramblecast::Stored()->CrossPromotionConfigAsset();
    EXPECT_EQ(config.BUILD, 1);
    EXPECT_EQ(config.API_SECRET, "run-secret");
}

// A content folder of its own holding one authored record.
class AuthoredSecretTest : public CrossPromotionConfigTest {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the six X characters in place, so it needs a
        // writable string, and afterwards tmpl holds the real folder name.
        std::string tmpl = (fs::path(::testing::TempDir()) / "cross-promotion-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        fs::create_directories(dir_ / "services");
    }
    void TearDown() override { fs::remove_all(dir_); }
    // The argument is pasted in as raw JSON, so a string must bring its own quotes while 424242
    // goes in as a number. Opening the stream truncates the file, so a second call replaces the
    // first record, and the temporary stream closes at the end of the statement, before anything
    // reads the file.
    void Author(const std::string& secretJson) {
        std::ofstream(dir_ / "services" / "cross_promotion_config.json")
            << R"({"settings": "CrossPromotionConfig", "fields": {"API_KEY": "k", "API_SECRET": )"
            << secretJson << R"(, "BUILD": 3}})";
    }
    fs::path dir_;
};

TEST_F(AuthoredSecretTest, TheContentCheckReportsAnAuthoredSecretWithoutQuotingIt) {
    // The two cases take different ways through ReadSecret: a non-empty string gets the message
    // about authored secrets, and a number is stopped earlier by the check of its kind.
    const std::pair<const char*, const char*> cases[] = {
        {R"("leaked-secret")", "must not be authored in content"},
        {"424242", "expected a string"},
    };
    for (auto [authored, message] : cases) {
        SCOPED_TRACE(authored);
        Author(authored);
        const auto problems = engine::Content::Check(dir_.string());
        // Fatal, because the lines below index the first problem. Exactly one is expected, so the
        // refusal must not be reported twice.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("cross_promotion_config.json"), std::string::npos)
            << problems[0];
        EXPECT_NE(problems[0].find("API_SECRET"), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(message), std::string::npos) << problems[0];
        EXPECT_EQ(problems[0].find(authored), std::string::npos) << problems[0];
    }
    Author(R"("")");
    EXPECT_TRUE(engine::Content::Check(dir_.string()).empty());
}

TEST_F(AuthoredSecretTest, AnAuthoredSecretIsDroppedAtLoadAndTheSettingsOneUsed) {
    Author(R"("leaked-secret")");
    // Moves the content root to the temporary folder, so the same relative path now finds the
    // authored record instead of the shipped one.
    engine::Content::SetRoot(dir_.string());
    sdk::ServiceSettings::Load({{"crossPromotion", {{"API_SECRET", "from-settings"}}}}, "run.json");
    std::shared_ptr<CrossPromotionConfig> config;
    {
        // The block ends the expectation right after this one load. The pointer is declared
        // outside it so that the record can still be checked afterwards.
        ExpectError dropped("API_SECRET: a secret must not be authored in content");
        config = CrossPromotionConfig::Load("services/cross_promotion_config.json");
    }
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->API_KEY, "k");
    // The shipped record has 1, so 3 proves the authored file was read. Reflect visits BUILD after
    // API_SECRET, so it also shows that refusing the secret does not stop the fields that follow.
    EXPECT_EQ(config->BUILD, 3);
    EXPECT_EQ(config->API_SECRET, "from-settings");
    EXPECT_FALSE(world.log().Contains("leaked-secret"));
}

}  // namespace
