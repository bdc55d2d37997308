/*
 * Plays a web view without showing a page: a page is a local file read as text, and a script is
 * answered by whether that text defines the function it calls. Load queues Finish, which reads the
 * file and raises either the finished or the errored event, while EvaluateJavaScript judges the
 * text held at the time of the call and answers later. Delayed work holds a Ref to the view and
 * checks it first, so a view that is gone gets no callback. The settings are shared by all views.
 */
#include "sdk/webview/web_view.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/statics.h"
#include "sdk/core/service_settings.h"
#include "sdk/records/service_records.h"

namespace sdk {
namespace {

constexpr const char* kWebView = "web-view";
constexpr const char* kAssetScheme = "asset:///";
constexpr const char* kFileScheme = "file://";

struct State {
    WebViewSettings settings;
};
State& S() {
    static State s;
    return s;
}
ENGINE_STATIC_RESET([] { S() = State{}; });
SDK_SETTINGS_SECTION(kWebView, [](engine::Fields& f) { S().settings.Reflect(f); });

bool StartsWith(const std::string& text, const char* prefix) {
    // Searching backwards from position 0 can match only at the start, so the rest of the text is
    // not scanned.
    return text.rfind(prefix, 0) == 0;
}

// The file a local address names; empty for any other address.
std::string LocalFile(const std::string& url) {
    if (StartsWith(url, kAssetScheme))
        return engine::Content::FilePath(url.substr(std::char_traits<char>::length(kAssetScheme)));
    if (StartsWith(url, kFileScheme)) {
        std::string path = url.substr(std::char_traits<char>::length(kFileScheme));
        if (!path.empty() && path[0] == '/') return path;
    }
    return {};
}

bool ReadWhole(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    // An empty file sets the fail bit on out, not on in, so it still reads as a page with empty
    // text. The caller's string is written only on success.
    out << in.rdbuf();
    if (in.bad()) return false;
    text = out.str();
    return true;
}

bool IsNameChar(char c) {
    // The cast is needed because isalnum is undefined for negative values, which bytes beyond
    // ASCII can have where char is signed.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

std::size_t SkipSpaces(const std::string& text, std::size_t at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    return at;
}

// A float as written in code (0.4, not 0.4000000059604645).
double Shortest(float value) {
    // to_chars writes the fewest digits that read back as the same float, and parsing them as a
    // double gives the number as written. It adds no terminator, so the string is built from the
    // range.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::strtod(std::string(text, end).c_str(), nullptr);
}

RecordJson Who(const WebView& view) {
    return view.gameObject() ? RecordJson(view.gameObject()->name()) : RecordJson(nullptr);
}

}  // namespace

ENGINE_REGISTER_COMPONENT(WebView);

const char* ToString(WebViewTransitionEdge edge) {
    switch (edge) {
        case WebViewTransitionEdge::None:
            return "None";
        case WebViewTransitionEdge::Top:
            return "Top";
        case WebViewTransitionEdge::Left:
            return "Left";
        case WebViewTransitionEdge::Bottom:
            return "Bottom";
        case WebViewTransitionEdge::Right:
            return "Right";
    }
    return "None";
}

void WebViewSettings::Reflect(engine::Fields& f) {
    f.Field("loadDelay", loadDelay);
    f.Field("scriptDelay", scriptDelay);
    f.Field("loadError", loadError);
}

WebViewSettings& WebView::Settings() {
    return S().settings;
}

std::string WebView::AssetUrl(const std::string& contentPath) {
    return kAssetScheme + contentPath;
}

void WebView::Reflect(engine::Fields&) {}

void WebView::OnDestroy() {
    ServiceRecords::Record(kWebView, "Destroyed", {{"view", Who(*this)}});
}

void WebView::SetFrame(const engine::Rect& frame) {
    frame_ = frame;
    ServiceRecords::Record(
        kWebView, "SetFrame",
        {{"view", Who(*this)}, {"frame", {frame.x, frame.y, frame.width, frame.height}}});
}

void WebView::Load(const std::string& url) {
    // Numbers the loads so that only the latest one reports. If a second load starts while the
    // first is pending, the first arrives in Finish with serial 1 against a current 2 and is
    // dropped.
    const int serial = ++loadSerial_;
    url_ = url;
    // The old page is gone from this moment, not from the end of the load, so a script given in
    // between finds no page.
    pageLoaded_ = false;
    pageText_.clear();
    ServiceRecords::Record(kWebView, "Load", {{"view", Who(*this)}, {"url", url}});
    engine::Ref<WebView> self(this);
    Deliver(S().settings.loadDelay, [self, serial, url] {
        if (WebView* view = self.get()) view->Finish(serial, url);
    });
}

void WebView::Finish(int serial, const std::string& url) {
    if (serial != loadSerial_) return;
    int code = 0;
    std::string message;
    std::string text;
    const std::string file = LocalFile(url);
    // A scripted error wins even when the file exists. It is read here, at the end of the load,
    // whereas the delay was read at its start.
    if (!S().settings.loadError.empty()) {
        code = kCannotLoad;
        message = S().settings.loadError;
    } else if (file.empty()) {
        code = kCannotLoad;
        message = "only local pages load: " + url;
    } else if (!ReadWhole(file, text)) {
        code = kPageMissing;
        message = "page not found: " + url;
    }
    // On an error the page stays as Load left it: not loaded and without text.
    if (code != 0) {
        ServiceRecords::Record(
            kWebView, "PageErrored",
            {{"view", Who(*this)}, {"url", url}, {"errorCode", code}, {"message", message}});
        OnPageErrored.Raise(this, code, message);
        return;
    }
    // The page is in place before the event is raised, so a handler can evaluate a script against
    // it straight away.
    pageText_ = std::move(text);
    pageLoaded_ = true;
    ServiceRecords::Record(kWebView, "PageFinished",
                           {{"view", Who(*this)}, {"url", url}, {"statusCode", 200}});
    OnPageFinished.Raise(this, 200, url);
}

bool WebView::Show(bool fade, WebViewTransitionEdge edge, float duration,
                   std::function<void()> completion) {
    return Transition(true, "Show", fade, edge, duration, std::move(completion));
}

bool WebView::Hide(bool fade, WebViewTransitionEdge edge, float duration,
                   std::function<void()> completion) {
    return Transition(false, "Hide", fade, edge, duration, std::move(completion));
}

bool WebView::Transition(bool shown, const char* name, bool fade, WebViewTransitionEdge edge,
                         float duration, std::function<void()> completion) {
    // The state changes at once; the duration only delays the completion. Without a completion
    // nothing is scheduled.
    shown_ = shown;
    ServiceRecords::Record(kWebView, name,
                           {{"view", Who(*this)},
                            {"fade", fade},
                            {"edge", ToString(edge)},
                            {"duration", Shortest(duration)}});
    if (completion) {
        engine::Ref<WebView> self(this);
        Deliver(Delay::Seconds(duration), [self, completion = std::move(completion)] {
            if (self) completion();
        });
    }
    return true;
}

// The result code is kNoPage when no page is loaded, "0" when the page defines the called
// function, and kNotDefined otherwise. A script that does not begin with a plain call counts as
// not defined, since CalledFunction then returns an empty name and Defines refuses it.
void WebView::EvaluateJavaScript(const std::string& script, ScriptCompletion completion) {
    ServiceRecords::Record(kWebView, "EvaluateJavaScript",
                           {{"view", Who(*this)}, {"script", script}});
    // The answer is the page as it stands when the script is given, as a real view runs it
    // against the document it holds then.
    const char* code = !pageLoaded_                                 ? kNoPage
                       : Defines(pageText_, CalledFunction(script)) ? "0"
                                                                    : kNotDefined;
    const std::string result = code;
    engine::Ref<WebView> self(this);
    Deliver(S().settings.scriptDelay, [self, script, result, completion = std::move(completion)] {
        WebView* view = self.get();
        if (!view) return;
        ServiceRecords::Record(kWebView, "ScriptAnswered",
                               {{"view", Who(*view)}, {"script", script}, {"resultCode", result}});
        if (completion) completion(WebViewNativeResultPayload{result, ""});
    });
}

// Takes the name only from a call at the very start: " fbq ('init')" gives "fbq", and "a(); b()"
// gives "a". "x = 1", "window.fbq()" and "2x()" give an empty name.
std::string WebView::CalledFunction(const std::string& script) {
    std::size_t at = SkipSpaces(script, 0);
    const std::size_t start = at;
    while (at < script.size() && IsNameChar(script[at])) ++at;
    if (at == start || std::isdigit(static_cast<unsigned char>(script[start]))) return {};
    std::string name = script.substr(start, at - start);
    at = SkipSpaces(script, at);
    if (at >= script.size() || script[at] != '(') return {};
    return name;
}

// Searches the raw text without parsing it, trying each occurrence of the name until one looks
// like a definition. Scripts that the page refers to in other files are not followed.
bool WebView::Defines(const std::string& pageText, const std::string& function) {
    if (function.empty()) return false;
    for (std::size_t at = pageText.find(function); at != std::string::npos;
         at = pageText.find(function, at + 1)) {
        const std::size_t end = at + function.size();
        // Only whole names count: for "fbq", both "_fbq" and "fbq2" are passed over, while
        // "window.fbq" goes on, as a dot is not part of a name.
        if (at > 0 && IsNameChar(pageText[at - 1])) continue;
        if (end < pageText.size() && IsNameChar(pageText[end])) continue;
        // "function fbq(" declares it.
        std::size_t before = at;
        while (before > 0 && std::isspace(static_cast<unsigned char>(pageText[before - 1])))
            --before;
        static const std::string kKeyword = "function";
        const std::size_t k = kKeyword.size();
        // Needs white space between the keyword and the name, and a keyword that is a word of its
        // own, so "myfunction fbq(" does not count. The test for before == k covers a keyword at
        // the very start of the text, where there is no earlier character to look at.
        const bool declared = before != at && before >= k &&
                              pageText.compare(before - k, k, kKeyword) == 0 &&
                              (before == k || !IsNameChar(pageText[before - k - 1]));
        // Spaces are skipped for both forms below, so "function fbq (" and "fbq  = function" are
        // recognised too.
        const std::size_t next = SkipSpaces(pageText, end);
        if (declared && next < pageText.size() && pageText[next] == '(') return true;
        // "fbq = function" or "window.fbq = (...) =>" assigns it; "fbq == x" compares.
        if (next < pageText.size() && pageText[next] == '=' &&
            (next + 1 >= pageText.size() || pageText[next + 1] != '='))
            return true;
    }
    return false;
}

}  // namespace sdk
