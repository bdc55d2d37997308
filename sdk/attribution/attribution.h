#pragma once
// Stand-in for the mobile attribution client: a configuration (app token, environment, log
// level, the attribution-changed callback) and a start; the install's current attribution
// (tracker token, tracker name, device id), none until the scripted one arrives; events with
// callback and partner parameters, revenue, transaction and callback ids; and the
// advertising-identifier query. Calls are recorded to "attribution.jsonl", the app token
// redacted. Events tracked before the start are held and recorded, in order, at the start.
//
// Like the real client it calls back from its own threads by default: the attribution-changed
// callback and the advertising-identifier answer run on a worker thread, so their receivers
// must hand the work to the main thread. The stand-in's own state changes on the main thread
// only, before the callback goes out, so a poll of the current attribution in the frame after
// it sees the new value.
//
// Settings (section "attribution"):
//   "attribution":       the install's attribution, {"trackerToken", "trackerName", "adid"}
//   "attributionDelay":  when it is known after the start, a Delay ({"frames": 2, "thread":
//                        "worker"} by default; {"never": true} keeps it unknown)
//   "advertisingId":     what the query answers: "id" (advertisingIdValue), "zeros" (an id of
//                        all zeros, tracking limited) or "empty"
//   "advertisingIdValue": the id answered for "id"
//   "advertisingIdDelay": when the query answers, a Delay ({"frames": 1, "thread": "worker"} by
//                        default; seconds for a late answer, {"never": true} for none)
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "sdk/core/delivery.h"

namespace sdk {

struct AttributionInfo {
    std::string trackerToken;
    std::string trackerName;
    std::string adid;  // the device id the service gave this install
    void Reflect(engine::Fields& f);
    bool operator==(const AttributionInfo&) const = default;
};

enum class AttributionEnvironment { Sandbox, Production };
enum class AttributionLogLevel { Verbose, Debug, Info, Warn, Error, Assert, Suppress };
const char* ToString(AttributionEnvironment environment);
const char* ToString(AttributionLogLevel level);

struct AttributionConfig {
    std::string appToken;
    AttributionEnvironment environment = AttributionEnvironment::Sandbox;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
    // Called on the client's thread whenever the install's attribution changes.
    std::function<void(const AttributionInfo&)> attributionChanged;
    // The name the client reports its callbacks under.
    std::string callbackObjectName;
};

class AttributionEvent {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    explicit AttributionEvent(std::string token) : token_(std::move(token)) {}
    void SetRevenue(double amount, const std::string& currency) {
        revenue_ = amount;
        currency_ = currency;
    }
    void AddCallbackParameter(const std::string& key, const std::string& value) {
        callback_.emplace_back(key, value);
    }
    void AddPartnerParameter(const std::string& key, const std::string& value) {
        partner_.emplace_back(key, value);
    }
    void SetTransactionId(const std::string& id) { transactionId_ = id; }
    void SetCallbackId(const std::string& id) { callbackId_ = id; }

    const std::string& token() const { return token_; }
    const std::optional<double>& revenue() const { return revenue_; }
    const std::string& currency() const { return currency_; }
    const Pairs& callbackParameters() const { return callback_; }
    const Pairs& partnerParameters() const { return partner_; }
    const std::string& transactionId() const { return transactionId_; }
    const std::string& callbackId() const { return callbackId_; }

private:
    std::string token_;
    std::optional<double> revenue_;
    std::string currency_;
    Pairs callback_;
    Pairs partner_;
    std::string transactionId_;
    std::string callbackId_;
};

// The client's component: the object carrying it is where the client lives in the scene.
class AttributionClient : public engine::Script {
    ENGINE_COMPONENT(AttributionClient)
};

struct AttributionSettings {
    AttributionInfo attribution{"stand-in-tracker", "Organic", "stand-in-device"};
    Delay attributionDelay = Delay::Frames(2).OnWorker();
    std::string advertisingId = "id";
    std::string advertisingIdValue = "5b2f8c1e-0d7a-4e39-9a61-3c4d2e8f7a10";
    Delay advertisingIdDelay = Delay::Frames(1).OnWorker();
    void Reflect(engine::Fields& f);
};

class Attribution {
public:
    static constexpr const char* kZeroAdvertisingId = "00000000-0000-0000-0000-000000000000";

    static AttributionSettings& Settings();

    // A second start starts the client again with the new configuration.
    static void Start(const AttributionConfig& config);
    static bool IsStarted();
    // The current attribution; none until the scripted one has arrived.
    static std::optional<AttributionInfo> GetAttribution();
    static void TrackEvent(const AttributionEvent& event);
    // Answers once, on the scripted thread after the scripted delay (or never).
    static void GetAdvertisingId(std::function<void(const std::string&)> onAnswer);

    // Scripts a change of the install's attribution after the start: it becomes current and the
    // callback goes out after `delay` (on the thread the delay names).
    static void ChangeAttribution(const AttributionInfo& info, const Delay& delay);
};

}  // namespace sdk
