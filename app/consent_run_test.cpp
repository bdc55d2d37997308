// The player's consent in the real game: the stand-in service asks for its dialog on a first run,
// a script answers it, and the stand-ins' records and the stored preferences show what reached
// the ad network, attribution and analytics.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/testing/run_app.h"
#include "app/testing/run_data.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;

class ConsentRun : public testing::RunDataTest {
protected:
    // Ba is won from a tap at 4 s; `script` comes first.
    testing::AppRun Play(const std::string& settings, const std::string& script) {
        testing::AppLaunch launch;
        launch.args = {"--headless",
                       "--seconds",
                       "9",
                       "--seed",
                       "1",
                       "--data-dir",
                       data(),
                       "--service-settings",
                       Write("services.json", settings),
                       "--input",
                       Write("script.txt", script + "at 4 tap RealButton\n"),
                       "--level-order",
                       "Ba,Bb,Bc"};
        return testing::RunApp(launch);
    }
    // The attribution consent events' "ok" values, in order.
    std::vector<std::string> ConsentEvents() const {
        std::vector<std::string> out;
        for (auto& r : Calls("attribution", "Event"))
            if (r["args"]["token"] == "ucs3ok")
                out.push_back(r["args"]["callbackParameters"]["ok"]);
        return out;
    }
};

constexpr const char* kDialogNeeded =
    R"({"mediation": {"consent": {"applicable": "yes", "shouldShow": true}}})";

TEST_F(ConsentRun, TheDialogOnAFirstRunDecidesWhatIsCollected) {
    struct Case {
        const char* button;
        const char* stored;
        std::vector<std::string> consentEvents;
        bool collected;
    };
    const Case cases[] = {{"Deny", "0", {"0"}, false}, {"Allow", "1", {}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        std::filesystem::remove_all(data());
        auto run = Play(kDialogNeeded, std::string("at 3 tap ") + c.button + "\n");
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;

        auto choice = Calls("mediation", "ConsentDialogChoice");
        ASSERT_EQ(choice.size(), 1u);
        EXPECT_EQ(Prefs()["BC_GDPR_CONSENT"], c.stored);
        EXPECT_EQ(ConsentEvents(), c.consentEvents);

        // Nothing was stored before the choice: the ads started non-personalised.
        auto start = Calls("mediation", "InitializeSdk");
        ASSERT_FALSE(start.empty());
        EXPECT_EQ(start[0]["args"]["mediatedNetworks"][0]["mediationSettings"]["npa"], "1");

        // The won level's analytics follow the choice.
        bool levelWon = false;
        for (auto& r : Calls("firebase", "Event")) {
            if (r["args"]["name"] != "GD_LevelComplete") continue;
            levelWon = true;
            EXPECT_EQ(r.value("sent", true), c.collected) << r.dump();
        }
        EXPECT_TRUE(levelWon);
        auto submission = Calls("gameanalytics", "Submission");
        ASSERT_FALSE(submission.empty());
        EXPECT_EQ(submission.back()["args"]["enabled"], c.collected);
    }
}

TEST_F(ConsentRun, UnscriptedNoDialogStopsThePlayAndCollectionStaysOn) {
    auto run = Play("{}", "");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Calls("mediation", "LoadConsentDialog").empty());
    EXPECT_EQ(Prefs()["BC_GDPR_CONSENT"], "1");
    EXPECT_EQ(ConsentEvents(), std::vector<std::string>{});
    bool levelWon = false;
    for (auto& r : Calls("firebase", "Event"))
        if (r["args"]["name"] == "GD_LevelComplete") {
            levelWon = true;
            EXPECT_TRUE(r.value("sent", true)) << r.dump();
        }
    EXPECT_TRUE(levelWon);
}

}  // namespace
}  // namespace app
