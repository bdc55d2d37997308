/*
 * Imitates a client whose start is scripted: settings choose the outcome and the delay, and calls
 * go to the record log. Start counts the attempt and schedules an answer, which may set the
 * initialized flag; Activate and Send pass that flag along as whether the call was sent. Settings,
 * flag and counter share one state, which the static reset puts back to defaults.
 */
#include "sdk/facebook/facebook.h"

#include "engine/core/statics.h"
#include "sdk/core/service_settings.h"

namespace sdk {
namespace {

constexpr const char* kFacebook = "facebook";

struct State {
    FacebookSettings settings;
    bool initialized = false;
    int starts = 0;
};
State& S() {
    static State s;
    return s;
}
ENGINE_STATIC_RESET([] { S() = State{}; });
SDK_SETTINGS_SECTION(kFacebook, [](engine::Fields& f) { S().settings.Reflect(f); });

}  // namespace

void FacebookSettings::Reflect(engine::Fields& f) {
    f.Field("start", start);
    f.Field("startDelay", startDelay);
    // The client calls its completion on the main thread.
    if (f.reading() && startDelay.thread != "main")
        f.FieldError("startDelay", "this client answers on the main thread only");
    if (f.reading() && start != "ok" && start != "failing" && start != "never")
        f.FieldError("start", "expected \"ok\", \"failing\" or \"never\", got '" + start + "'");
}

FacebookSettings& FacebookEvents::Settings() { return S().settings; }

void FacebookEvents::Start(std::function<void()> onStarted) {
    // Incremented before use, so the first start records attempt 1 and a retry records 2,
    // including starts that get no answer.
    const int attempt = ++S().starts;
    // Copied here so that a settings change while the answer is on its way affects the next start
    // and not this one.
    const std::string outcome = S().settings.start;
    ServiceRecords::Record(kFacebook, "Start", {{"attempt", attempt}});
    if (outcome == "never") return;
    Deliver(S().settings.startDelay, [outcome, onStarted = std::move(onStarted)] {
        // Set before the callback runs, so IsStarted already answers true inside it.
        if (outcome == "ok") S().initialized = true;
        ServiceRecords::Record(kFacebook, "StartCompleted", {{"initialized", S().initialized}});
        if (onStarted) onStarted();
    });
}

bool FacebookEvents::IsStarted() { return S().initialized; }

void FacebookEvents::Activate() {
    ServiceRecords::Record(kFacebook, "Activate", RecordJson::object(), S().initialized);
}

void FacebookEvents::Send(const std::string& name, std::optional<float> value,
                     const RecordJson& parameters) {
    RecordJson args{{"name", name}};
    // A missing value is written as an explicit null, so the key is present in each event record.
    args["value"] = value ? RecordJson(*value) : RecordJson(nullptr);
    args["parameters"] = parameters.is_null() ? RecordJson(nullptr) : parameters;
    ServiceRecords::Record(kFacebook, "Event", std::move(args), S().initialized);
}

void FacebookEvents::SetAdvertiserIdCollection(bool enabled) {
    ServiceRecords::Record(kFacebook, "AdvertiserIdCollection", {{"enabled", enabled}});
}

}  // namespace sdk
