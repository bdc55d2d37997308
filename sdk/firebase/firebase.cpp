/*
 * Imitates three services over one shared state: the start-up dependency check with analytics,
 * crash reports, and a document store. The settings section fills in the scripted status, which
 * CheckDependencies turns into an enum value and delivers after a delay. Analytics and crash
 * reports each have their own collection switch, and its value at the moment of a call is recorded
 * as whether that call was sent. The static reset restores the settings, both switches and the log
 * level together.
 */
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
    // The two switches are independent: turning analytics off leaves crash reports being recorded
    // as sent, and the other way round.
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

// Both Reflect and Status search this list by name. A new enum value must be added here and to
// ToString, or its name is refused on reading and Status falls back to Other.
constexpr DependencyCheck kStatuses[] = {
    DependencyCheck::Available,          DependencyCheck::Disabled,
    DependencyCheck::Invalid, DependencyCheck::Missing,
    DependencyCheck::NoPermission, DependencyCheck::UpdateNeeded,
    DependencyCheck::Updating,   DependencyCheck::Other,
};

}  // namespace

const char* ToString(DependencyCheck status) {
    switch (status) {
        case DependencyCheck::Available: return "Available";
        case DependencyCheck::Disabled: return "Disabled";
        case DependencyCheck::Invalid: return "Invalid";
        case DependencyCheck::Missing: return "Missing";
        case DependencyCheck::NoPermission: return "NoPermission";
        case DependencyCheck::UpdateNeeded: return "UpdateNeeded";
        case DependencyCheck::Updating: return "Updating";
        case DependencyCheck::Other: return "Other";
    }
    // Reached for a number outside the enum, which a cast can produce; the switch has no default.
    return "Other";
}

void FirebaseSettings::Reflect(engine::Fields& f) {
    f.Field("dependencyStatus", dependencyStatus);
    f.Field("dependencyCheck", dependencyCheck);
    // The client hands its answer to the main thread itself.
    if (f.reading() && dependencyCheck.thread != "main")
        f.FieldError("dependencyCheck", "this client answers on the main thread only");
    // Names are compared exactly, case included, so "available" is reported as unknown. The text
    // stays in the field after the error, and Status then answers Other for it.
    if (f.reading()) {
        bool known = false;
        for (auto s : kStatuses) known = known || dependencyStatus == ToString(s);
        if (!known) f.FieldError("dependencyStatus", "unknown status '" + dependencyStatus + "'");
    }
}

DependencyCheck FirebaseSettings::Status() const {
    for (auto s : kStatuses)
        if (dependencyStatus == ToString(s)) return s;
    return DependencyCheck::Other;
}

FirebaseSettings& FirebaseCore::Settings() { return S().settings; }

void FirebaseCore::CheckDependencies(std::function<void(DependencyCheck)> onComplete) {
    const FirebaseSettings& settings = S().settings;
    ServiceRecords::Record(kFirebase, "CheckDependencies", RecordJson::object());
    // Worked out at the call, so the delayed answer carries the status in force when the check was
    // asked for, even if the settings change meanwhile.
    const DependencyCheck status = settings.Status();
    Deliver(settings.dependencyCheck, [status, onComplete = std::move(onComplete)] {
        // The answer is recorded before the callback, so calls made by the callback come later in
        // the log than the answer that led to them.
        ServiceRecords::Record(kFirebase, "DependencyCheckCompleted", {{"status", ToString(status)}});
        if (onComplete) onComplete(status);
    });
}

int FirebaseCore::LogLevel() { return S().logLevel; }
void FirebaseCore::SetLogLevel(int level) { S().logLevel = level; }

void FirebaseEvents::Send(const std::string& name) {
    // This overload leaves the "parameters" key out altogether; the one below writes it even for
    // an empty list.
    ServiceRecords::Record(kFirebase, "Event", {{"name", name}}, S().collection);
}

void FirebaseEvents::Send(const std::string& name,
                                 const std::vector<Parameter>& parameters) {
    // Starts as an empty object so that an empty list is recorded as an empty table and not as
    // null.
    RecordJson table = RecordJson::object();
    // The visitor assigns each value in its own type, text, double or integer. When two parameters
    // share a name, the later one replaces the earlier.
    for (auto& p : parameters)
        std::visit([&](auto& v) { table[p.name] = v; }, p.value);
    ServiceRecords::Record(kFirebase, "Event", {{"name", name}, {"parameters", table}},
                           S().collection);
}

void FirebaseEvents::SetUserProperty(const std::string& name, const std::string& value) {
    ServiceRecords::Record(kFirebase, "UserProperty", {{"name", name}, {"value", value}},
                           S().collection);
}

void FirebaseEvents::SetCollection(bool enabled) {
    S().collection = enabled;
    // Recorded without the collection flag, so switching collection off is not itself marked as
    // unsent.
    ServiceRecords::Record(kFirebase, "Collection", {{"enabled", enabled}});
}

bool FirebaseEvents::collectionOn() { return S().collection; }

bool CrashReports::collectionOn() { return S().crashCollection; }

void CrashReports::SetCollection(bool enabled) {
    S().crashCollection = enabled;
    ServiceRecords::Record(kCrashReports, "Collection", {{"enabled", enabled}});
}

void CrashReports::Log(const std::string& message) {
    ServiceRecords::Record(kCrashReports, "Log", {{"message", message}}, S().crashCollection);
}

void CrashReports::Exception(const std::string& exception) {
    ServiceRecords::Record(kCrashReports, "Exception", {{"exception", exception}},
                           S().crashCollection);
}

void CrashReports::Key(const std::string& key, const std::string& value) {
    ServiceRecords::Record(kCrashReports, "Key", {{"key", key}, {"value", value}},
                           S().crashCollection);
}

void CrashReports::User(const std::string& identifier) {
    ServiceRecords::Record(kCrashReports, "User", {{"identifier", identifier}},
                           S().crashCollection);
}

// The callback parameter has no name because it is dropped: a request leaves a record and nothing
// is scheduled.
void DocumentStore::Request(const std::string& collection, const std::string& document,
                            const std::string& documentIdentifier, bool forceServer,
                            std::function<void(const std::string&)>) {
    ServiceRecords::Record(kDocumentStore, "Request",
                           {{"collection", collection},
                            {"document", document},
                            {"documentIdentifier", documentIdentifier},
                            {"forceServer", forceServer}});
}

}  // namespace sdk
