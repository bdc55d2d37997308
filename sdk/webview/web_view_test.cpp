/*
 * Runs the web view against real page files in a temporary content folder and steps a test world
 * by frames or seconds until the answers are due. The fixture points the content root at that
 * folder before a test starts, and LoadedView gives tests a view whose page has already arrived.
 * Listen gathers load reports into a Reported, while scripts and transitions write to locals
 * captured by reference, so those locals must live until the last answer is delivered or dropped.
 * Many results are checked twice, through the callbacks and through the "web-view" service
 * records.
 */
#include "sdk/webview/web_view.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/content.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"
#include "sdk/core/service_settings.h"
#include "sdk/records/service_records.h"

namespace {

using sdk::ServiceRecords;
using sdk::WebView;
using sdk::WebViewNativeResultPayload;

// One declared function, one assigned as a property of `window` and one name that is merely
// compared: two accepted forms of definition and a near miss. The text is searched and never run,
// so the comparison need not be valid script.
constexpr const char* kPage = R"(<html><script>
function fbq(kind, name) { /* loads nothing */ }
window.snaptr = function (kind, name) {};
var notAFunction == 3;
</script></html>)";

// A content folder of its own holding one page, put back when the test ends.
class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so it needs a writable string; afterwards
        // `tmpl` holds the real folder name.
        std::string tmpl = (std::filesystem::temp_directory_path() / "web-view-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        std::filesystem::create_directories(dir_ / "pages");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a load can read it.
        std::ofstream(dir_ / "pages" / "page.html") << kPage;
        // The root is static state that outlasts the fixture, so the old value is saved before it
        // is replaced.
        contentRoot_ = engine::Content::root();
        engine::Content::SetRoot(dir_.string());
    }
    void TearDown() override {
        engine::Content::SetRoot(contentRoot_);
        // With an error code, a removal that fails is ignored instead of throwing a filesystem
        // error out of the teardown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    WebView* MakeView() { return world_.Make("Pixel")->AddComponent<WebView>(); }

    // The page loaded, its finish delivered.
    WebView* LoadedView() {
        WebView* view = MakeView();
        view->Load(WebView::AssetUrl("pages/page.html"));
        // One frame is enough under the default "loadDelay". With a longer delay the expectation
        // below would fail, yet the view would still be returned, without its page.
        world_.StepFrame();
        EXPECT_TRUE(view->pageLoaded());
        return view;
    }

    // Views live in this world, which is destroyed after TearDown, so they outlast the locals of a
    // test body.
    engine::testing::TestWorld world_;
    std::filesystem::path dir_;
    std::string contentRoot_;
};

// What the views it listens to have reported, in order of arrival: the addresses that finished and
// the codes that failed.
struct Reported {
    std::vector<std::string> finished;
    std::vector<int> errors;
};

// The handlers keep a reference to `out` and are not removed, so `out` must outlive every load
// event the view can still raise.
void Listen(WebView* view, Reported& out) {
    view->OnPageFinished.Add([&out](WebView*, int status, const std::string& url) {
        EXPECT_EQ(status, 200);
        out.finished.push_back(url);
    });
    view->OnPageErrored.Add(
        [&out](WebView*, int code, const std::string&) { out.errors.push_back(code); });
}

TEST_F(WebViewTest, LocalPagesFinishOnALaterFrameAndAnythingElseIsAnError) {
    struct Case {
        std::string url;
        bool finishes;
        int errorCode;
    };
    const Case cases[] = {
        {WebView::AssetUrl("pages/page.html"), true, 0},
        {"file://" + (dir_ / "pages" / "page.html").string(), true, 0},
        {WebView::AssetUrl("pages/missing.html"), false, WebView::kPageMissing},
        {"file://" + (dir_ / "missing.html").string(), false, WebView::kPageMissing},
        {"https://example.invalid/page.html", false, WebView::kCannotLoad},
        {"file://relative/page.html", false, WebView::kCannotLoad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // A new view and a new Reported for each case, so the counts start from zero.
        WebView* view = MakeView();
        Reported reported;
        Listen(view, reported);
        view->Load(c.url);
        EXPECT_TRUE(reported.finished.empty() && reported.errors.empty()) << "inside the call";
        world_.StepFrame();
        EXPECT_EQ(view->pageLoaded(), c.finishes);
        if (c.finishes) {
            EXPECT_EQ(reported.finished, std::vector<std::string>{c.url});
            EXPECT_TRUE(reported.errors.empty());
        } else {
            EXPECT_TRUE(reported.finished.empty());
            EXPECT_EQ(reported.errors, std::vector<int>{c.errorCode});
        }
        // These frames lie beyond the delay, so a second report would have come by now and made
        // the sum below 2.
        world_.StepFrames(3);
        EXPECT_EQ(reported.finished.size() + reported.errors.size(), 1u) << "reported once";
    }
    const auto loads = ServiceRecords::Calls("web-view", "Load");
    // Refused addresses are recorded as loads too, so all six cases count. The check is fatal
    // because the next line indexes the list. The six split into 2 finished and 4 errored.
    ASSERT_EQ(loads.size(), std::size(cases));
    EXPECT_EQ(loads[0]["args"]["url"], "asset:///pages/page.html");
    EXPECT_EQ(ServiceRecords::Calls("web-view", "PageFinished").size(), 2u);
    EXPECT_EQ(ServiceRecords::Calls("web-view", "PageErrored").size(), 4u);
}

TEST_F(WebViewTest, AScriptAnswersZeroOnlyWhenThePageDefinesTheFunctionItCalls) {
    struct Case {
        const char* script;
        const char* code;
    };
    // Spaces before the name and before its bracket are accepted. A script that is empty or not a
    // call answers kNotDefined rather than kNoPage, since a page is loaded.
    const Case cases[] = {
        {"fbq('trackCustom', 'FirstTimePlaying');", "0"},
        {"  snaptr ('track', 'CUSTOM_EVENT_1');", "0"},
        {"ga('send');", WebView::kNotDefined},
        {"fb('x');", WebView::kNotDefined},         // a prefix of a defined name
        {"notAFunction();", WebView::kNotDefined},  // compared, never assigned
        {"fbq;", WebView::kNotDefined},             // not a call
        {"", WebView::kNotDefined},
    };
    WebView* view = LoadedView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::vector<std::string> answers;
        view->EvaluateJavaScript(c.script, [&](const WebViewNativeResultPayload& r) {
            answers.push_back(r.resultCode);
        });
        EXPECT_TRUE(answers.empty()) << "inside the call";
        // The default "scriptDelay" is one frame, so the answer comes while `answers` of this
        // round is still alive.
        world_.StepFrame();
        EXPECT_EQ(answers, std::vector<std::string>{c.code});
    }
    const auto answered = ServiceRecords::Calls("web-view", "ScriptAnswered");
    ASSERT_EQ(answered.size(), std::size(cases));
    EXPECT_EQ(answered[0]["args"]["script"], "fbq('trackCustom', 'FirstTimePlaying');");
    EXPECT_EQ(answered[0]["args"]["resultCode"], "0");
}

TEST_F(WebViewTest, AScriptWithoutALoadedPageAnswersNoPage) {
    WebView* view = MakeView();
    std::string code;
    view->EvaluateJavaScript("fbq('x');",
                             [&](const WebViewNativeResultPayload& r) { code = r.resultCode; });
    // The load starts after the script was asked. Two frames let both answers arrive, and the page
    // must not turn the script's answer into "0".
    view->Load(WebView::AssetUrl("pages/page.html"));
    world_.StepFrames(2);
    EXPECT_EQ(code, WebView::kNoPage) << "the page that finished later does not count";
}

TEST_F(WebViewTest, DefinitionsAreFoundAsDeclarationsOrAssignments) {
    struct Case {
        const char* page;
        const char* function;
        bool defined;
    };
    // Names match as whole words: `fbqx` is another name, and in `myfunction` the keyword is only
    // the tail of a word. Calls and `==` do not define anything. An empty name, which
    // CalledFunction gives for a script that is not a call, is not defined even on a page with
    // functions.
    const Case cases[] = {
        {"function fbq(){}", "fbq", true},    {"function  fbq (a) {}", "fbq", true},
        {"fbq=function(){}", "fbq", true},    {"window.fbq = (a) => {};", "fbq", true},
        {"function fbqx(){}", "fbq", false},  {"myfunction fbq(){}", "fbq", false},
        {"fbq('init');", "fbq", false},       {"if (fbq == null) {}", "fbq", false},
        {"<!-- no script -->", "fbq", false}, {"function fbq(){}", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WebView::Defines(c.page, c.function), c.defined) << c.page << " / " << c.function;
}

TEST_F(WebViewTest, ShowAndHideKeepTheFlagAtOnceAndCompleteAfterTheirDuration) {
    WebView* view = MakeView();
    view->SetFrame({0, 0, 1, 1});
    EXPECT_EQ(view->frame(), (engine::Rect{0, 0, 1, 1}));
    bool shown = false;
    EXPECT_TRUE(view->Show(false, sdk::WebViewTransitionEdge::None, 0.4f, [&] { shown = true; }));
    EXPECT_TRUE(view->shown());
    // 0.3 s is short of the 0.4 s duration; the next step brings the total to 0.5 s, past it.
    world_.StepSeconds(0.3);
    EXPECT_FALSE(shown);
    world_.StepSeconds(0.2);
    EXPECT_TRUE(shown);
    bool hidden = false;
    EXPECT_TRUE(view->Hide(true, sdk::WebViewTransitionEdge::Bottom, 0.1f, [&] { hidden = true; }));
    // The flag drops inside the call, although the hide still has 0.1 s to run.
    EXPECT_FALSE(view->shown());
    world_.StepSeconds(0.2);
    EXPECT_TRUE(hidden);
    const auto hides = ServiceRecords::Calls("web-view", "Hide");
    ASSERT_EQ(hides.size(), 1u);
    EXPECT_EQ(hides[0]["args"]["edge"], "Bottom");
    EXPECT_EQ(hides[0]["args"]["fade"], true);
    EXPECT_FLOAT_EQ(hides[0]["args"]["duration"].get<float>(), 0.1f);
}

TEST_F(WebViewTest, AnswersForADestroyedViewOrASupersededLoadAreDropped) {
    WebView* first = MakeView();
    Reported reported;
    Listen(first, reported);
    first->Load(WebView::AssetUrl("pages/missing.html"));
    // Asked for in the same frame, so the first load is still pending. Had it not been superseded,
    // its missing page would have added a 404 to `errors`.
    first->Load(WebView::AssetUrl("pages/page.html"));
    world_.StepFrames(2);
    EXPECT_TRUE(reported.errors.empty()) << "the first load was superseded";
    EXPECT_EQ(reported.finished.size(), 1u);

    bool answered = false;
    bool completed = false;
    first->EvaluateJavaScript("fbq();",
                              [&](const WebViewNativeResultPayload&) { answered = true; });
    first->Show(false, sdk::WebViewTransitionEdge::None, 0.1f, [&] { completed = true; });
    // Destroyed before another step, so the script's answer and the show's completion are both
    // still pending. `first` must not be used from here on.
    engine::DestroyImmediate(first->gameObject());
    // Longer than both the one-frame script delay and the 0.1 s show, so neither answer can merely
    // be late.
    world_.StepSeconds(0.5);
    EXPECT_FALSE(answered);
    EXPECT_FALSE(completed);
    EXPECT_EQ(ServiceRecords::Calls("web-view", "Destroyed").size(), 1u);
}

TEST_F(WebViewTest, SettingsDelayLoadsAndScriptsOrFailEveryLoad) {
    sdk::ServiceSettings::Load(
        {{"web-view", {{"loadDelay", {{"frames", 3}}}, {"scriptDelay", {{"seconds", 1.0}}}}}},
        "test");
    WebView* view = MakeView();
    Reported reported;
    Listen(view, reported);
    view->Load(WebView::AssetUrl("pages/page.html"));
    // Two of the three frames set as the delay; the single step below is the third.
    world_.StepFrames(2);
    EXPECT_TRUE(reported.finished.empty());
    world_.StepFrame();
    EXPECT_EQ(reported.finished.size(), 1u);
    std::string code;
    view->EvaluateJavaScript("fbq();",
                             [&](const WebViewNativeResultPayload& r) { code = r.resultCode; });
    // 0.5 s of the 1 s script delay; the next step makes it 1.1 s.
    world_.StepSeconds(0.5);
    EXPECT_TRUE(code.empty());
    world_.StepSeconds(0.6);
    EXPECT_EQ(code, "0");

    sdk::ServiceSettings::Load({{"web-view", {{"loadError", "no web view here"}}}}, "test");
    view->Load(WebView::AssetUrl("pages/page.html"));
    // Three frames cover the default delay of one as well as the three set earlier.
    world_.StepFrames(3);
    EXPECT_EQ(reported.errors, std::vector<int>{WebView::kCannotLoad});
    // The same view held a loaded page a moment ago, so a failed load must also give up the page
    // before it.
    EXPECT_FALSE(view->pageLoaded());
    EXPECT_EQ(ServiceRecords::Calls("web-view", "PageErrored")[0]["args"]["message"],
              "no web view here");
}

}  // namespace
