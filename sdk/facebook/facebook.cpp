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

FacebookSettings& FB::Settings() { return S().settings; }

void FB::Init(std::function<void()> onInitComplete) {
    const int attempt = ++S().starts;
    const std::string outcome = S().settings.start;
    ServiceRecords::Record(kFacebook, "Init", {{"attempt", attempt}});
    if (outcome == "never") return;
    Deliver(S().settings.startDelay, [outcome, onInitComplete = std::move(onInitComplete)] {
        if (outcome == "ok") S().initialized = true;
        ServiceRecords::Record(kFacebook, "InitCompleted", {{"initialized", S().initialized}});
        if (onInitComplete) onInitComplete();
    });
}

bool FB::IsInitialized() { return S().initialized; }

void FB::ActivateApp() {
    ServiceRecords::Record(kFacebook, "ActivateApp", RecordJson::object(), S().initialized);
}

void FB::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                     const RecordJson& parameters) {
    RecordJson args{{"name", name}};
    args["valueToSum"] = valueToSum ? RecordJson(*valueToSum) : RecordJson(nullptr);
    args["parameters"] = parameters.is_null() ? RecordJson(nullptr) : parameters;
    ServiceRecords::Record(kFacebook, "LogAppEvent", std::move(args), S().initialized);
}

void FB::SetAdvertiserIDCollectionEnabled(bool enabled) {
    ServiceRecords::Record(kFacebook, "SetAdvertiserIDCollectionEnabled", {{"enabled", enabled}});
}

}  // namespace sdk
