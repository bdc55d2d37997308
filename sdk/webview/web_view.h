#pragma once
// Stand-in for an embedded web view: a component added to an object that holds one page. It
// loads local pages only, from the content folder ("asset:///" + a content path, see AssetUrl)
// or from an absolute "file://" path; any other address fails as a page error and is never
// sent anywhere. It runs no script engine: a script answers "0" when the loaded page's text
// defines the function the script calls, kNotDefined when it does not and kNoPage when no page
// is loaded. It draws nothing; the frame and the shown flag are kept and recorded.
//
// Like the real view it answers on later frames, never inside the call: a load reports
// OnPageFinished (status 200) or OnPageErrored (a missing page among them), a script its
// result, a show or hide its completion once its duration has passed. Answers meant for a view
// that has been destroyed are dropped; a load superseded by a later one never reports. Calls and
// answers are recorded to "web-view.jsonl".
//
// Settings (section "web-view"):
//   "loadDelay":   when a load reports, a Delay ({"frames": 1} by default)
//   "scriptDelay": when a script answers, a Delay ({"frames": 1} by default)
//   "loadError":   not empty: every load fails with this message (a view that cannot load)
#include <functional>
#include <string>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/rect.h"
#include "sdk/core/delivery.h"

namespace sdk {

enum class WebViewTransitionEdge { None, Top, Left, Bottom, Right };
const char* ToString(WebViewTransitionEdge edge);

// What a script run answers.
struct WebViewNativeResultPayload {
    std::string resultCode;  // "0" when it ran
    std::string data;        // what it returned; always empty without a script engine
};

struct WebViewSettings {
    Delay loadDelay = Delay::Frames(1);
    Delay scriptDelay = Delay::Frames(1);
    std::string loadError;
    void Reflect(engine::Fields& f);
};

class WebView : public engine::Script {
    ENGINE_COMPONENT(WebView)
public:
    static constexpr const char* kNotDefined = "1";
    static constexpr const char* kNoPage = "2";
    static constexpr int kPageMissing = 404;
    static constexpr int kCannotLoad = -1;

    using ScriptCompletion = std::function<void(const WebViewNativeResultPayload&)>;

    static WebViewSettings& Settings();
    // The address of a page in the content folder, e.g. AssetUrl("services/page.html").
    static std::string AssetUrl(const std::string& contentPath);

    void SetFrame(const engine::Rect& frame);
    void Load(const std::string& url);
    // Both answer true: the stand-in can always show or hide; `completion` runs once the
    // duration has passed.
    bool Show(bool fade = false, WebViewTransitionEdge edge = WebViewTransitionEdge::None,
              float duration = 0.4f, std::function<void()> completion = {});
    bool Hide(bool fade = false, WebViewTransitionEdge edge = WebViewTransitionEdge::None,
              float duration = 0.4f, std::function<void()> completion = {});
    void EvaluateJavaScript(const std::string& script, ScriptCompletion completion);

    // (view, status code, url) and (view, error code, message).
    engine::Event<WebView*, int, const std::string&> OnPageFinished;
    engine::Event<WebView*, int, const std::string&> OnPageErrored;

    const engine::Rect& frame() const { return frame_; }
    const std::string& url() const { return url_; }
    bool pageLoaded() const { return pageLoaded_; }
    bool shown() const { return shown_; }

    // The name of the function a script calls ("fbq" for "fbq('a');"), empty when the script
    // is not a call.
    static std::string CalledFunction(const std::string& script);
    // Whether a page's text declares or assigns a function of that name.
    static bool Defines(const std::string& pageText, const std::string& function);

    void Reflect(engine::Fields& f) override;
    void OnDestroy() override;

private:
    void Finish(int serial, const std::string& url);
    // Show and Hide alike: the flag, the record named `name`, the completion after `duration`.
    bool Transition(bool shown, const char* name, bool fade, WebViewTransitionEdge edge,
                    float duration, std::function<void()> completion);

    engine::Rect frame_;
    std::string url_;
    std::string pageText_;
    bool pageLoaded_ = false;
    bool shown_ = false;
    int loadSerial_ = 0;
};

}  // namespace sdk
