#pragma once
// The player's country, found once per run. Web services are asked one after another (one
// request at a time, on the host component's routines) until one answers with a country; the
// first ad impression of the mediation library carries a country too, which is taken when no
// service has answered yet, and otherwise compared with the obtained one ("CountryDiff").
//
// Rules the lookup keeps:
// - A country is two ASCII letters, upper-cased ("tr\n" reads as "TR"); any other reply text,
//   from a service or an impression, is no country. A service without one fails over to the
//   next, an impression without one is ignored (but it still was the first impression).
// - Every request has a time limit (requestTimeLimitSeconds); passing it is a failure like a
//   refused connection or an HTTP error, whose text goes to the error log.
// - A service whose host is empty is not asked: it fails over at once, without a request and
//   without a log line, so a build without hosts runs quietly offline.
// - Stopping the running request (a country obtained by an impression) cancels it: its reply,
//   if one still comes, is never looked at.
// - LocationObtained is raised each time a country is obtained, which in practice is once; after
//   the last service fails the state is {Failed, "-"} and nothing is raised.
//
// Where the services are: the authored list (settings asset "IPLocationServices", kServicesAsset)
// gives each one's path and reply field; its hosts are base URLs (scheme, host, port, and a
// path prefix if wanted) that a deployment supplies in the service settings, section
// "ipLocation", key "hosts", by position.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/reflect.h"
#include "engine/core/event.h"

namespace engine {
class Behaviour;
}

namespace Vantorix::Bramblecast::IPLocation {

enum class StatusType { NotFetched = 0, Obtained = 1, Failed = 2 };
const char* ToString(StatusType status);

struct IPLocationData {
    StatusType Status = StatusType::NotFetched;
    std::string Country = "-";
    bool operator==(const IPLocationData&) const = default;
};

struct IPLocationService {
    std::string host;   // base URL; empty: the service is not asked
    std::string path;   // appended to the host
    std::string field;  // the reply's JSON field with the country; empty: the reply is plain text
    void Reflect(engine::Fields& f);
};

// The authored list of services, in the order they are asked.
struct IPLocationServices {
    static constexpr const char* kSettingsName = "IPLocationServices";
    std::vector<IPLocationService> _possibleServices;
    void Reflect(engine::Fields& f);
};

// Service settings, section "ipLocation".
struct IPLocationSettings {
    // Base URLs by position; an empty or missing entry keeps the authored host.
    std::vector<std::string> hosts;
    float requestTimeLimitSeconds = 5;
    void Reflect(engine::Fields& f);
};

class IPLocation {
public:
    static constexpr const char* kServicesAsset = "services/ip_location_services.json";

    // Starts the lookup; the requests run as routines on `host`. Once per process: a later call
    // does nothing.
    static void FetchCountry(engine::Behaviour* host);
    static const IPLocationData& Data();
    static engine::Event<const IPLocationData&>& LocationObtained();
    // Runs `action` once: at once when the country is already obtained, else at the next
    // LocationObtained; never when the lookup fails.
    static void DoAfterCountyObtained(std::function<void()> action);

    static IPLocationSettings& Settings();
    // The services as they will be asked: the authored list with the settings' hosts applied.
    static std::vector<IPLocationService> PossibleServices();
    // Whether a service request is running now.
    static bool IsRequesting();

    // The country in a reply or impression text: surrounding white space trimmed, two ASCII
    // letters, upper-cased; nothing for any other text.
    static std::optional<std::string> ReadCountry(std::string_view text);
};

}  // namespace Vantorix::Bramblecast::IPLocation
