/*
 * Fills one process-wide table from a single deep link and answers lookups from it. The first
 * manager constructed either parses the URL that opened the application or subscribes for the next
 * link; both paths end in OnDeepLinkActivated, which drops the subscription before it parses. The
 * table and the first-manager flag are file-level statics, so they outlive the manager until the
 * statics reset.
 */
#include "services/boot/deep_link_manager.h"

#include <map>
#include <optional>
#include <string_view>

#include "engine/core/application.h"
#include "engine/core/statics.h"
#include "sdk/core/service_settings.h"

namespace {

// Holds no map until a manager is made; from then on an empty map means that no pair was read.
std::optional<std::map<std::string, std::string>> _deepLinkParameters;
bool _inited = false;

ENGINE_STATIC_RESET([] {
    _deepLinkParameters.reset();
    _inited = false;
});

// The platform's link scheme is a setting of the run, like the stand-ins' outcomes.
SDK_SETTINGS_SECTION("deepLinks", [](engine::Fields& f) {
    std::string scheme = engine::Application::deepLinkScheme();
    f.Field("scheme", scheme);
    if (f.reading()) engine::Application::SetDeepLinkScheme(scheme);
});

std::string_view TrimBraces(std::string_view s) {
    // For "{{a}b}" the first other character is at 2 and the last at 4, so 4 - 2 + 1 = 3
    // characters remain: "a}b". Braces alone give an empty view.
    const size_t from = s.find_first_not_of("{}");
    if (from == std::string_view::npos) return {};
    return s.substr(from, s.find_last_not_of("{}") - from + 1);
}

}  // namespace

DeepLinkManager::DeepLinkManager() {
    if (_inited) return;
    _inited = true;
    _deepLinkParameters.emplace();
    const std::string& opened = engine::Application::absoluteURL();
    if (!opened.empty()) {
        OnDeepLinkActivated(opened);
        return;
    }
    token_ = engine::Application::DeepLinkActivated.Add(
        [this](const std::string& url) { OnDeepLinkActivated(url); }, this);
}

DeepLinkManager::~DeepLinkManager() {
    engine::Application::DeepLinkActivated.Remove(token_);
}

void DeepLinkManager::OnDeepLinkActivated(const std::string& url) {
    // Unsubscribing comes before the checks, so a link with a foreign scheme or without '?' also
    // uses up the one chance.
    engine::Application::DeepLinkActivated.Remove(token_);
    token_ = {};
    if (!_deepLinkParameters) return;
    const std::string& scheme = engine::Application::deepLinkScheme();
    if (url.compare(0, scheme.size(), scheme) != 0) return;
    const size_t question = url.find('?');
    if (question == std::string::npos) return;
    std::string_view query(url);
    query = query.substr(question + 1);
    query = query.substr(0, query.find('?'));
    while (true) {
        // For "a,1,2/b" the first piece is "a,1,2", stored as a with value 1; the second, "b", has
        // no comma and is skipped, and with no '/' left the loop ends.
        const size_t slash = query.find('/');
        const std::string_view piece = query.substr(0, slash);
        const size_t comma = piece.find(',');
        if (comma != std::string_view::npos) {
            std::string_view value = piece.substr(comma + 1);
            value = value.substr(0, value.find(','));
            // emplace keeps a key already there: the first value wins.
            _deepLinkParameters->emplace(std::string(TrimBraces(piece.substr(0, comma))),
                                         std::string(TrimBraces(value)));
        }
        if (slash == std::string_view::npos) break;
        query = query.substr(slash + 1);
    }
}

// A key stored with an empty value reads the same as a missing one.
std::string DeepLinkManager::GetDeepLinkParameter(const std::string& key) {
    if (!_deepLinkParameters) return {};
    auto it = _deepLinkParameters->find(key);
    return it == _deepLinkParameters->end() ? std::string() : it->second;
}
