/*
 * Runs a PixelWebView against a temporary content folder and checks which scripts it hands the web
 * view, whether its object is removed, what the first-time mark becomes and which errors are
 * logged. Cases() gives one row per scenario, and the fixture moves the content root to a fresh
 * folder for each. The test body has to write the page, the mark, the page reader and the web-view
 * settings before it makes the component, then steps frames to let the page and its scripts
 * answer. Results are read back from ServiceRecords, PlayerPrefs and a reference to the object. A
 * separate test covers the mark on its own.
 */
#include "services/store/pixel_web_view.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/content/content.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"
#include "sdk/core/service_settings.h"
#include "sdk/records/service_records.h"

namespace {

using engine::PlayerPrefs;
using sdk::ServiceRecords;

// Both functions are defined with empty bodies, so the scripts below find what they call and no
// not-defined error is expected.
constexpr const char* kBoth = "<script>function fbq(){} function snaptr(){}</script>";
constexpr const char* kFirstFb = "fbq('trackCustom', 'FirstTimePlaying');";
constexpr const char* kReturningFb = "fbq('trackCustom', 'NotFirstTimePlaying');";
constexpr const char* kFirstSnap = "snaptr('track', 'CUSTOM_EVENT_1');";
constexpr const char* kReturningSnap = "snaptr('track', 'CUSTOM_EVENT_2');";
constexpr const char* kIncomplete = "Could Not Complete Retrieving HTML text";

// Rows fill this by position, so a new field belongs at the end with a default, or every row
// shifts.
struct Case {
    const char* name;
    std::string page;               // the content folder's localpixel.html
    std::optional<int> storedMark;  // "FirstTimeOpened" before the run
    // The exact scripts in the exact order, Facebook before Snap; empty means none may run.
    std::vector<std::string> scripts;
    bool removed;
    int markAfter;  // read with the default of 1
    std::vector<std::string> errors;
    // How the run is disturbed.
    std::optional<PixelWebView::PageRead> read = std::nullopt;  // in place of the content folder's
    std::string loadError = "";                                 // the web view cannot load
    bool finishTwice = false;  // the page reports finished once more
};

// GoogleTest finds this by argument-dependent lookup and prints the name of a failing row instead
// of its raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

std::vector<Case> Cases() {
    const std::string fbError =
        "[Pixel] An error occured while sending Pixel page Facebook \"FirstTimePlaying\" event "
        "with error code: ";
    const std::string snapError =
        "[Pixel] An error occured while sending Pixel page Snap \"FirstTimePlaying\" event with "
        "error code: ";
    // Only done is set, which is not enough for a page: the row expects kIncomplete. With an error
    // text added, the failed read expects its own message as well as kIncomplete.
    PixelWebView::PageRead incomplete;
    incomplete.done = true;
    PixelWebView::PageRead failed = incomplete;
    failed.error = "connection reset";
    // A missing mark counts as 1 and gives the first-time scripts; 0 gives the returning ones.
    // SecondPageFinished therefore expects four scripts: the first finish turns the mark from 1 to
    // 0, and the second finds 0. NeitherPixel still uses up the mark, while a page error or a bad
    // read leaves it at 1. The last page names both functions only in an HTML comment, yet both
    // scripts are expected to run and fail.
    return {
        {"FirstRunWithBothPixels", kBoth, std::nullopt, {kFirstFb, kFirstSnap}, true, 0, {}},
        {"SecondRun", kBoth, 0, {kReturningFb, kReturningSnap}, true, 0, {}},
        {"MarkStillOne", kBoth, 1, {kFirstFb, kFirstSnap}, true, 0, {}},
        {"OnlyTheFacebookPixel",
         "<script>function fbq(){}</script>",
         std::nullopt,
         {kFirstFb},
         true,
         0,
         {}},
        {"NeitherPixel", "<html></html>", std::nullopt, {}, false, 0, {}},
        {"SecondPageFinished",
         kBoth,
         std::nullopt,
         {kFirstFb, kFirstSnap, kReturningFb, kReturningSnap},
         true,
         0,
         {},
         std::nullopt,
         "",
         true},
        {"PageError", kBoth, std::nullopt, {}, true, 1, {}, std::nullopt, "cannot load"},
        {"IncompleteRead", kBoth, std::nullopt, {}, false, 1, {kIncomplete}, incomplete},
        {"FailedRead",
         kBoth,
         std::nullopt,
         {},
         false,
         1,
         {"[Pixel Android] Errored : connection reset", kIncomplete},
         failed},
        {"ScriptsTheLoadedPageDoesNotDefine",
         "<!-- fbq and snaptr are named, never defined -->",
         std::nullopt,
         {kFirstFb, kFirstSnap},
         true,
         0,
         {fbError + sdk::WebView::kNotDefined, snapError + sdk::WebView::kNotDefined}},
    };
}

class PixelWebViewTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X characters, so the string must be a
        // writable local.
        std::string tmpl = (std::filesystem::temp_directory_path() / "pixel-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        contentRoot_ = engine::Content::root();
        engine::Content::SetRoot(dir_.string());
        PlayerPrefs::UseInMemory();
    }
    void TearDown() override {
        // The saved root goes back before the folder is deleted, so later tests do not look for
        // content in a missing place.
        engine::Content::SetRoot(contentRoot_);
        std::error_code ec;
        // The error_code overload reports a failed removal without throwing out of the teardown.
        std::filesystem::remove_all(dir_, ec);
    }
    void WritePage(const std::string& text) {
        // An ofstream does not create missing folders. The unnamed stream below closes at the end
        // of its statement, so the page is fully on disk before Initialize.
        std::filesystem::create_directories(dir_ / PixelWebView::kAssetFolder);
        std::ofstream(dir_ / PixelWebView::kAssetFolder / PixelWebView::kPage) << text;
    }

    engine::testing::TestWorld world_;
    std::filesystem::path dir_;
    std::string contentRoot_;
};

std::vector<std::string> ScriptsRun() {
    std::vector<std::string> out;
    for (const auto& line : ServiceRecords::Calls("web-view", "EvaluateJavaScript"))
        out.push_back(line["args"]["script"]);
    return out;
}

TEST_P(PixelWebViewTest, RunsThePixelsOfThePageOncePerRun) {
    const Case& c = GetParam();
    WritePage(c.page);
    if (c.storedMark) PlayerPrefs::SetInt("FirstTimeOpened", *c.storedMark);
    if (c.read) {
        // The reader captures its own copy and ignores the path, so the page written above is not
        // what this row reads.
        const PixelWebView::PageRead read = *c.read;
        PixelWebView::SetPageReader([read](const std::string&) { return read; });
    }
    // No row sets both loadError and finishTwice, so at most one of these two loads runs.
    if (!c.loadError.empty())
        sdk::ServiceSettings::Load({{"web-view", {{"loadError", c.loadError}}}}, "test");
    // The second finish comes while the first scripts are still running.
    if (c.finishTwice)
        sdk::ServiceSettings::Load({{"web-view", {{"scriptDelay", {{"frames", 3}}}}}}, "test");
    // Held until the test body ends, so errors logged in any of the frames below fall within their
    // lifetime.
    std::vector<std::unique_ptr<engine::testing::ExpectError>> expected;
    for (const std::string& e : c.errors)
        expected.push_back(std::make_unique<engine::testing::ExpectError>(e));

    engine::Ref<PixelWebView> pixel = world_.MakeWith<PixelWebView>("PixelWebView");
    // Kept apart from the component so that the checks after removal can see the object's
    // reference turn empty.
    engine::Ref<engine::GameObject> object = pixel->gameObject();
    pixel->Initialize();
    ASSERT_TRUE(pixel->view());
    EXPECT_EQ(pixel->view()->frame(), (engine::Rect{0, 0, 1, 1}));
    EXPECT_EQ(PlayerPrefs::GetInt("FirstTimeOpened", 1), c.storedMark.value_or(1))
        << "the mark waits for the page";

    world_.StepFrame();  // the page finishes (or fails); the scripts are given
    if (c.finishTwice && pixel) {
        // Loading the same address again makes the page finish a second time, one frame later,
        // inside the three-frame script delay.
        pixel->view()->Load(pixel->view()->url());
        world_.StepFrame();
    }
    // With two or more scripts, the object has to outlive the frame in which they were given,
    // because removal waits for the answers.
    if (c.scripts.size() > 1) {
        EXPECT_TRUE(object) << "removed before every pixel answered";
    }
    // Six frames outlast the three-frame delay, so every answer is in before the checks.
    world_.StepFrames(6);

    EXPECT_EQ(ScriptsRun(), c.scripts);
    EXPECT_EQ(!object, c.removed);
    EXPECT_EQ(PlayerPrefs::GetInt("FirstTimeOpened", 1), c.markAfter);
    if (c.removed) {
        const auto hides = ServiceRecords::Calls("web-view", "Hide");
        // One Hide is expected even when the page finished twice.
        ASSERT_EQ(hides.size(), 1u);
        EXPECT_FLOAT_EQ(hides[0]["args"]["duration"].get<float>(), 0.4f);
    } else if (pixel) {
        EXPECT_EQ(pixel->view()->frame(), (engine::Rect{0, 0, 1, 1})) << "stays one pixel large";
        // Of the rows that keep the object, NeitherPixel has no replaced read and is shown; the
        // two bad reads never are.
        EXPECT_EQ(pixel->view()->shown(), !c.read.has_value()) << "shown only once it was read";
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, PixelWebViewTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // each name must be unique.
                             return std::string(info.param.name);
                         });

// Only a mark of 1, or none at all, counts as the first time. Each call leaves 0 behind: 7 answers
// false and is still overwritten with 0.
TEST(PixelWebViewMarkTest, ReadingTheMarkConsumesIt) {
    engine::testing::TestWorld world;
    PlayerPrefs::UseInMemory();
    EXPECT_TRUE(PixelWebView::FirstTimeOpened());
    EXPECT_FALSE(PixelWebView::FirstTimeOpened());
    PlayerPrefs::SetInt("FirstTimeOpened", 1);
    EXPECT_TRUE(PixelWebView::FirstTimeOpened());
    PlayerPrefs::SetInt("FirstTimeOpened", 7);
    EXPECT_FALSE(PixelWebView::FirstTimeOpened());
    EXPECT_EQ(PlayerPrefs::GetInt("FirstTimeOpened", 1), 0);
}

}  // namespace
