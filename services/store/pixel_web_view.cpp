/*
 * Loads the pixel page into a web view, reads the same page's text to find which pixels it holds,
 * and runs one script for each when the page finishes. Control goes from Initialize through a
 * waiting routine to HandlePixelTypes, then OnPageFinished, RunPixel and CheckForEnd, which
 * removes the object. The has-flags and finished-flags carry the state between these steps.
 */
#include "services/store/pixel_web_view.h"

#include <fstream>
#include <sstream>
#include <utility>

#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/routine/routine.h"
#include "services/boot/bramblecast_logger.h"

ENGINE_REGISTER_COMPONENT(PixelWebView);

namespace {

constexpr const char* kFirstTimeOpened = "FirstTimeOpened";

PixelWebView::PageRead ReadContent(const std::string& contentPath) {
    PixelWebView::PageRead read;
    // Set before anything can fail, because the routine in Initialize waits for done; a failed
    // read must end that wait too and is told apart by complete and error.
    read.done = true;
    std::ifstream in(engine::Content::FilePath(contentPath), std::ios::binary);
    if (!in) {
        read.error = "cannot open " + contentPath;
        return read;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        read.error = "cannot read " + contentPath;
        return read;
    }
    read.complete = true;
    read.text = text.str();
    return read;
}

PixelWebView::PageReader& Reader() {
    static PixelWebView::PageReader reader;
    return reader;
}
// Clears the replaced reader, so that the next Initialize falls back to ReadContent.
ENGINE_STATIC_RESET([] { Reader() = nullptr; });

// Both functions are taken by value so that they live in the coroutine's frame; references could
// dangle once the routine is suspended.
engine::Routine AfterCondition(std::function<bool()> condition, std::function<void()> action) {
    co_await engine::WaitUntil(std::move(condition));
    action();
}

}  // namespace

void PixelWebView::SetPageReader(PageReader reader) {
    Reader() = std::move(reader);
}

void PixelWebView::Reflect(engine::Fields&) {}

// A missing key reads as 1, so the first call in an install returns true and stores 0, and later
// calls return false.
bool PixelWebView::FirstTimeOpened() {
    const int value = engine::PlayerPrefs::GetInt(kFirstTimeOpened, 1);
    engine::PlayerPrefs::SetInt(kFirstTimeOpened, 0);
    return value == 1;
}

void PixelWebView::Initialize() {
    webView = gameObject()->AddComponent<sdk::WebView>();
    webView->OnPageErrored.Add(this, &PixelWebView::OnPageErrored);
    webView->SetFrame({0, 0, 1, 1});
    const std::string page = std::string(kAssetFolder) + "/" + kPage;
    webView->Load(sdk::WebView::AssetUrl(page));
    read_ = Reader() ? Reader()(page) : ReadContent(page);
    DoAfterCondition(
        [this] { return read_.done; },
        [this] {
            // A read that could not open the page logs twice, once for its error and once for
            // being incomplete, and no script is run.
            if (!read_.error.empty())
                BramblecastLogger::LogError("[Pixel Android] Errored : " + read_.error);
            if (!read_.complete) {
                BramblecastLogger::LogError("Could Not Complete Retrieving HTML text");
                return;
            }
            HandlePixelTypes(read_.text);
        });
}

void PixelWebView::DoAfterCondition(std::function<bool()> condition, std::function<void()> action) {
    StartCoroutine(AfterCondition(std::move(condition), std::move(action)));
}

void PixelWebView::HandlePixelTypes(const std::string& htmlFile) {
    // The flags are set before the finish handler is added, since OnPageFinished uses them to
    // choose its scripts. They are set even when there is no view.
    _hasFacebook = htmlFile.find("fbq") != std::string::npos;
    _hasSnapchat = htmlFile.find("snaptr") != std::string::npos;
    if (!webView) return;
    webView->OnPageFinished.Add(this, &PixelWebView::OnPageFinished);
    webView->Show(false, sdk::WebViewTransitionEdge::None, 0.4f);
}

void PixelWebView::OnPageFinished(sdk::WebView*, int, const std::string&) {
    // Asked once and kept, because the call consumes the mark and a second one would return false
    // for the same run.
    const bool first = FirstTimeOpened();
    const std::string event = first ? "FirstTimePlaying" : "NotFirstTimePlaying";
    // On a first run the script reads fbq('trackCustom', 'FirstTimePlaying');. The Snap call below
    // uses numbered events instead, so there the event name serves only the error log.
    if (_hasFacebook)
        RunPixel("Facebook", "fbq('trackCustom', '" + event + "');", event,
                 &_facebookPixelFinished);
    if (_hasSnapchat)
        RunPixel(
            "Snap",
            first ? "snaptr('track', 'CUSTOM_EVENT_1');" : "snaptr('track', 'CUSTOM_EVENT_2');",
            event, &_snapPixelFinished);
}

void PixelWebView::RunPixel(const std::string& pixel, const std::string& script,
                            const std::string& event, bool* finished) {
    // The answer may come after the component is gone. finished points into this component, so it
    // is written only once self has been found alive.
    engine::Ref<PixelWebView> self(this);
    webView->EvaluateJavaScript(
        script, [self, pixel, event, finished](const sdk::WebViewNativeResultPayload& result) {
            // An error is logged but still counts as an answer, so a failing pixel does not keep
            // the object waiting.
            if (result.resultCode != "0")
                BramblecastLogger::LogError("[Pixel] An error occured while sending Pixel page " +
                                            pixel + " \"" + event +
                                            "\" event with error code: " + result.resultCode);
            PixelWebView* me = self.get();
            if (!me) return;
            *finished = true;
            me->CheckForEnd();
        });
}

// Waits only for pixels the page holds. With both present, the first answer returns here and the
// second one removes the object, in whichever order they come.
void PixelWebView::CheckForEnd() {
    if (_hasFacebook && !_facebookPixelFinished) return;
    if (_hasSnapchat && !_snapPixelFinished) return;
    Remove();
}

void PixelWebView::OnPageErrored(sdk::WebView*, int, const std::string&) {
    Remove();
}

void PixelWebView::Remove() {
    if (webView) webView->Hide(false, sdk::WebViewTransitionEdge::None, 0.4f);
    engine::Destroy(gameObject());
}
