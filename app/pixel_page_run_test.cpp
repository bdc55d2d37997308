// The tracking-pixel page in a real run: the first run on a data folder reports a first-time
// player to both pixels of content/services/localpixel.html, a second run on the same folder a
// returning one, and the page removes itself once both answered.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/testing/run_app.h"
#include "app/testing/run_data.h"

namespace app {
namespace {

using Json = nlohmann::ordered_json;

class PixelPageRun : public testing::RunDataTest {
protected:
    testing::AppRun Play() {
        testing::AppLaunch launch;
        launch.args = {"--headless", "--seconds", "6", "--seed", "1", "--data-dir", data()};
        return testing::RunApp(launch);
    }
    std::vector<Json> Lines() const { return Records("web-view"); }
    static std::vector<std::string> Args(const std::vector<Json>& lines, const std::string& call,
                                         const std::string& key) {
        std::vector<std::string> out;
        for (const Json& l : lines)
            if (l["call"] == call) out.push_back(l["args"][key]);
        return out;
    }
};

TEST_F(PixelPageRun, AFirstRunAndAReturningRunReachBothPixels) {
    auto first = Play();
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(first.output.find("[error]"), std::string::npos) << first.output;
    auto lines = Lines();
    const auto loads = Args(lines, "Load", "url");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_NE(loads[0].find("localpixel.html"), std::string::npos) << loads[0];
    EXPECT_EQ(Args(lines, "PageFinished", "url"), loads);
    EXPECT_EQ(Args(lines, "EvaluateJavaScript", "script"),
              (std::vector<std::string>{"fbq('trackCustom', 'FirstTimePlaying');",
                                        "snaptr('track', 'CUSTOM_EVENT_1');"}));
    EXPECT_EQ(Args(lines, "ScriptAnswered", "resultCode"), (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(Args(lines, "Destroyed", "view").size(), 1u) << "removed once both answered";

    auto second = Play();
    ASSERT_EQ(second.exitCode, 0) << second.output;
    lines = Lines();
    // The second run's lines start at its own load, whether the file was kept or begun anew.
    auto from = lines.begin();
    for (auto it = lines.begin(); it != lines.end(); ++it)
        if ((*it)["call"] == "Load") from = it;
    const std::vector<Json> secondRun(from, lines.end());
    EXPECT_EQ(Args(secondRun, "EvaluateJavaScript", "script"),
              (std::vector<std::string>{"fbq('trackCustom', 'NotFirstTimePlaying');",
                                        "snaptr('track', 'CUSTOM_EVENT_2');"}));
}

}  // namespace
}  // namespace app
