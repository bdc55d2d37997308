#pragma once
// Reads the parameters of the first deep link of the process into a table looked up by key:
// the link that opened the application, or else the first one that reaches it while it runs.
// Only the first manager made in a process does anything; later ones are empty shells.
//
// A link is the scheme (engine::Application::deepLinkScheme()), a part that is skipped, '?',
// then pairs separated by '/', each a key and a value separated by ',', with '{' and '}' trimmed
// off both ends of each: "bramble://open?{campaign},{spring}/{level},{12}". A malformed link
// never stops the reading: without '?' it gives no pairs, a piece without ',' is skipped, and a
// repeated key keeps its first value.
#include <string>

#include "engine/core/event.h"

class DeepLinkManager {
public:
    DeepLinkManager();
    ~DeepLinkManager();
    DeepLinkManager(const DeepLinkManager&) = delete;
    DeepLinkManager& operator=(const DeepLinkManager&) = delete;

    void OnDeepLinkActivated(const std::string& url);

    // Empty text when the key is absent or no manager was made.
    static std::string GetDeepLinkParameter(const std::string& key);

private:
    engine::EventToken token_;
};
