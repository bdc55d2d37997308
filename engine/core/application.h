#pragma once
// The application's place on the device: in front, or sent to the background (minimised,
// hidden, switched away from on a phone). The platform backend reports the changes; anything
// that must reach stable storage before the process may be ended listens to PauseChanged.
//
// Deep links: a link in the application's own scheme either opens the application (the platform
// sets absoluteURL before the first frame) or reaches it while it runs (OpenDeepLink, which also
// makes it the absoluteURL and then raises DeepLinkActivated). Links are passed on as they came;
// whether one is in our scheme is for the listener to decide.
#include <string>

#include "engine/core/event.h"

namespace engine {

class Application {
public:
    // Raises PauseChanged only on a change.
    static void SetPaused(bool paused);
    static bool isPaused();
    // true when the application goes to the background, false when it is back.
    static Event<bool> PauseChanged;
    // The build's version text, as the store lists it.
    static const std::string& version();
    // The application's id in the stores (its package name).
    static const std::string& identifier();

    // The link that opened the application, or the latest one delivered since; empty when it
    // was opened without one and none has come.
    static const std::string& absoluteURL();
    static void SetAbsoluteURL(const std::string& url);
    // A link delivered while the application runs.
    static void OpenDeepLink(const std::string& url);
    static Event<const std::string&> DeepLinkActivated;
    // The prefix of the links meant for this application ("bramble://" unless set).
    static const std::string& deepLinkScheme();
    static void SetDeepLinkScheme(const std::string& scheme);
    static constexpr const char* kDefaultDeepLinkScheme = "bramble://";

    // Hands a link (a store page, a web page) to the device to open outside the game. Here no
    // device takes it: it is logged and raised on URLOpened, where a backend or a test hears it.
    static void OpenURL(const std::string& url);
    static Event<const std::string&> URLOpened;
};

}  // namespace engine
