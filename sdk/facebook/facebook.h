#pragma once
// Stand-in for the Facebook client: start with a completion callback, app activation, app
// events with an optional value to sum and a parameter table, and the advertiser-id switch.
// Calls are recorded to "facebook.jsonl"; app events made before a successful start are
// recorded with "sent": false.
//
// Settings (section "facebook"):
//   "start": "ok" (the start succeeds), "failing" (the callback comes, the client stays not
//            started) or "never" (no callback); read at every start, so a retry can differ
//   "startDelay": a Delay, {"frames": 1} by default
#include <functional>
#include <optional>
#include <string>

#include "sdk/core/delivery.h"
#include "sdk/records/service_records.h"

namespace sdk {

struct FacebookSettings {
    std::string start = "ok";
    Delay startDelay = Delay::Frames(1);
    void Reflect(engine::Fields& f);
};

class FacebookEvents {
public:
    static FacebookSettings& Settings();

    static void Start(std::function<void()> onStarted);
    static bool IsStarted();
    static void Activate();
    // The table as the caller gave it (texts, numbers, flags).
    static void Send(const std::string& name, std::optional<float> value,
                            const RecordJson& parameters);
    static void SetAdvertiserIdCollection(bool enabled);
};

}  // namespace sdk
