#pragma once
// The tracking-pixel page: once per run it tells the page's advertising pixels whether this is
// the install's first run or a returning player, by loading "localpixel.html" into a one-pixel
// web view, calling the pixels' functions in it, and removing its own object once every call it
// made has answered. A page error removes it at any time.
//
// The page lives in the content folder under kAssetFolder. Beside the view's load the page's
// text is read once more, to learn which pixels it holds ("fbq", "snaptr"); only when that read
// is complete are the scripts run, on the page's finish. The first-run mark ("FirstTimeOpened")
// is consumed by the first page finish, so a run whose page never finishes still counts as the
// first next time.
#include <functional>
#include <string>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "sdk/webview/web_view.h"

class PixelWebView : public engine::Script {
    ENGINE_COMPONENT(PixelWebView)
public:
    static constexpr const char* kAssetFolder = "services";
    static constexpr const char* kPage = "localpixel.html";

    // The read of the page's text.
    struct PageRead {
        bool done = false;
        bool complete = false;  // the whole text arrived
        std::string error;      // empty when the read went well
        std::string text;
    };
    // Reads a content path; the default reads the content folder. Tests put their own in place;
    // nullptr brings the default back.
    using PageReader = std::function<PageRead(const std::string& contentPath)>;
    static void SetPageReader(PageReader reader);

    void Initialize();
    // Reads the mark and consumes it: true only the first time in an install.
    static bool FirstTimeOpened();
    void HandlePixelTypes(const std::string& htmlFile);
    // Runs `action` once, on this component, as soon as `condition` holds (tested once a frame).
    void DoAfterCondition(std::function<bool()> condition, std::function<void()> action);

    sdk::WebView* view() const { return webView.get(); }
    bool hasFacebook() const { return _hasFacebook; }
    bool hasSnapchat() const { return _hasSnapchat; }

    void Reflect(engine::Fields& f) override;

private:
    void OnPageFinished(sdk::WebView* view, int statusCode, const std::string& url);
    void OnPageErrored(sdk::WebView* view, int errorCode, const std::string& message);
    void RunPixel(const std::string& pixel, const std::string& script, const std::string& event,
                  bool* finished);
    void CheckForEnd();
    void Remove();

    engine::Ref<sdk::WebView> webView;
    bool _facebookPixelFinished = false;
    bool _snapPixelFinished = false;
    bool _hasFacebook = false;
    bool _hasSnapchat = false;
    PageRead read_;
};
