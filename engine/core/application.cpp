/*
 * Keeps the application's pause flag, latest link and link scheme in file-local statics, and
 * raises the static events that announce changes. SetPaused and OpenDeepLink store the new value
 * before raising, so a listener that asks back sees the current state.
 */
#include "engine/core/application.h"

#include "engine/core/log.h"
#include "engine/core/statics.h"

namespace engine {
namespace {

bool s_paused = false;
std::string s_absoluteURL;
std::string s_deepLinkScheme = Application::kDefaultDeepLinkScheme;

}  // namespace

Event<bool> Application::PauseChanged;
Event<const std::string&> Application::DeepLinkActivated;
Event<const std::string&> Application::URLOpened;

// Puts each mutable static back to its starting value and drops the listeners. A new static needs
// a line here too, or its value survives the reset.
ENGINE_STATIC_RESET([] {
    s_paused = false;
    Application::PauseChanged.Clear();
    s_absoluteURL.clear();
    s_deepLinkScheme = Application::kDefaultDeepLinkScheme;
    Application::DeepLinkActivated.Clear();
    Application::URLOpened.Clear();
});

void Application::SetPaused(bool paused) {
    // A repeated report ends here, so listeners hear one call per real change.
    if (paused == s_paused) return;
    s_paused = paused;
    PauseChanged.Raise(paused);
}

bool Application::isPaused() {
    return s_paused;
}

const std::string& Application::version() {
    static const std::string v = "1.0";
    return v;
}

const std::string& Application::identifier() {
    static const std::string id = "org.bramble.game";
    return id;
}

const std::string& Application::absoluteURL() {
    return s_absoluteURL;
}

// Raises nothing, unlike OpenDeepLink; listeners have to read absoluteURL themselves.
void Application::SetAbsoluteURL(const std::string& url) {
    s_absoluteURL = url;
}

void Application::OpenDeepLink(const std::string& url) {
    s_absoluteURL = url;
    // A copy: a listener may deliver or set another link while this one is raised.
    const std::string link = url;
    DeepLinkActivated.Raise(link);
}

const std::string& Application::deepLinkScheme() {
    return s_deepLinkScheme;
}

void Application::SetDeepLinkScheme(const std::string& scheme) {
    s_deepLinkScheme = scheme;
}

void Application::OpenURL(const std::string& url) {
    Log::Info("Application -> OpenURL {}", url);
    URLOpened.Raise(url);
}

}  // namespace engine
