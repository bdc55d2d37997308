#include "sdk/firebase/firebase.h"

#include "engine/core/statics.h"
#include "sdk/core/service_settings.h"
#include "sdk/records/service_records.h"

namespace sdk {
namespace {

constexpr const char* kFirebase = "firebase";
constexpr const char* kCrashReports = "crash-reports";
constexpr const char* kDocumentStore = "document-store";

struct State {
    FirebaseSettings settings;
    bool collection = true;
    bool crashCollection = true;
    int logLevel = 0;
};
State& S() {
    static State s;
    return s;
}
ENGINE_STATIC_RESET([] { S() = State{}; });
SDK_SETTINGS_SECTION(kFirebase, [](engine::Fields& f) { S().settings.Reflect(f); });

constexpr DependencyStatus kStatuses[] = {
    DependencyStatus::Available,          DependencyStatus::UnavailableDisabled,
    DependencyStatus::UnavailableInvalid, DependencyStatus::UnavailableMissing,
    DependencyStatus::UnavailablePermission, DependencyStatus::UnavailableUpdaterequired,
    DependencyStatus::UnavailableUpdating,   DependencyStatus::UnavailableOther,
};

}  // namespace

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

void FirebaseSettings::Reflect(engine::Fields& f) {
    f.Field("dependencyStatus", dependencyStatus);
    f.Field("dependencyCheck", dependencyCheck);
    // The client hands its answer to the main thread itself.
    if (f.reading() && dependencyCheck.thread != "main")
        f.FieldError("dependencyCheck", "this client answers on the main thread only");
    if (f.reading()) {
        bool known = false;
        for (auto s : kStatuses) known = known || dependencyStatus == ToString(s);
        if (!known) f.FieldError("dependencyStatus", "unknown status '" + dependencyStatus + "'");
    }
}

DependencyStatus FirebaseSettings::Status() const {
    for (auto s : kStatuses)
        if (dependencyStatus == ToString(s)) return s;
    return DependencyStatus::UnavailableOther;
}

FirebaseSettings& FirebaseApp::Settings() { return S().settings; }

void FirebaseApp::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete) {
    const FirebaseSettings& settings = S().settings;
    ServiceRecords::Record(kFirebase, "CheckAndFixDependenciesAsync", RecordJson::object());
    const DependencyStatus status = settings.Status();
    Deliver(settings.dependencyCheck, [status, onComplete = std::move(onComplete)] {
        ServiceRecords::Record(kFirebase, "DependencyCheckCompleted", {{"status", ToString(status)}});
        if (onComplete) onComplete(status);
    });
}

int FirebaseApp::LogLevel() { return S().logLevel; }
void FirebaseApp::SetLogLevel(int level) { S().logLevel = level; }

void FirebaseAnalytics::LogEvent(const std::string& name) {
    ServiceRecords::Record(kFirebase, "LogEvent", {{"name", name}}, S().collection);
}

void FirebaseAnalytics::LogEvent(const std::string& name,
                                 const std::vector<Parameter>& parameters) {
    RecordJson table = RecordJson::object();
    for (auto& p : parameters)
        std::visit([&](auto& v) { table[p.name] = v; }, p.value);
    ServiceRecords::Record(kFirebase, "LogEvent", {{"name", name}, {"parameters", table}},
                           S().collection);
}

void FirebaseAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    ServiceRecords::Record(kFirebase, "SetUserProperty", {{"name", name}, {"value", value}},
                           S().collection);
}

void FirebaseAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    S().collection = enabled;
    ServiceRecords::Record(kFirebase, "SetAnalyticsCollectionEnabled", {{"enabled", enabled}});
}

bool FirebaseAnalytics::analyticsCollectionEnabled() { return S().collection; }

bool Crashlytics::IsCrashlyticsCollectionEnabled() { return S().crashCollection; }

void Crashlytics::SetCrashlyticsCollectionEnabled(bool enabled) {
    S().crashCollection = enabled;
    ServiceRecords::Record(kCrashReports, "SetCrashlyticsCollectionEnabled", {{"enabled", enabled}});
}

void Crashlytics::Log(const std::string& message) {
    ServiceRecords::Record(kCrashReports, "Log", {{"message", message}}, S().crashCollection);
}

void Crashlytics::LogException(const std::string& exception) {
    ServiceRecords::Record(kCrashReports, "LogException", {{"exception", exception}},
                           S().crashCollection);
}

void Crashlytics::SetCustomKey(const std::string& key, const std::string& value) {
    ServiceRecords::Record(kCrashReports, "SetCustomKey", {{"key", key}, {"value", value}},
                           S().crashCollection);
}

void Crashlytics::SetUserId(const std::string& identifier) {
    ServiceRecords::Record(kCrashReports, "SetUserId", {{"identifier", identifier}},
                           S().crashCollection);
}

void Firestore::GetDocument(const std::string& collection, const std::string& document,
                            const std::string& documentIdentifier, bool forceServer,
                            std::function<void(const std::string&)>) {
    ServiceRecords::Record(kDocumentStore, "GetDocument",
                           {{"collection", collection},
                            {"document", document},
                            {"documentIdentifier", documentIdentifier},
                            {"forceServer", forceServer}});
}

}  // namespace sdk
