#pragma once
// Stand-in for the Firebase client: the dependency check made once before start, analytics
// (named events with text or number parameters, user properties, the collection switch) and
// crash reports. Calls are recorded to "firebase.jsonl" and "crash-reports.jsonl"; calls made
// while collection is off are recorded with "sent": false.
//
// Settings (section "firebase"):
//   "dependencyStatus": a DependencyCheck name ("Available", "Missing"...)
//   "dependencyCheck":  when the check answers, a Delay ({"frames": 1} by default; {"never": true}
//                       for a check that never completes)
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "sdk/core/delivery.h"

namespace sdk {

enum class DependencyCheck {
    Available,
    Disabled,
    Invalid,
    Missing,
    NoPermission,
    UpdateNeeded,
    Updating,
    Other,
};
const char* ToString(DependencyCheck status);

struct FirebaseSettings {
    std::string dependencyStatus = "Available";
    Delay dependencyCheck = Delay::Frames(1);
    void Reflect(engine::Fields& f);
    // The scripted status; an unknown name answers Other.
    DependencyCheck Status() const;
};

class FirebaseCore {
public:
    static FirebaseSettings& Settings();
    // Answers on a later frame (or never), as scripted.
    static void CheckDependencies(std::function<void(DependencyCheck)> onComplete);
    static int LogLevel();
    static void SetLogLevel(int level);
};

class FirebaseEvents {
public:
    struct Parameter {
        std::string name;
        std::variant<std::string, double, int64_t> value;
    };
    static void Send(const std::string& name);
    static void Send(const std::string& name, const std::vector<Parameter>& parameters);
    static void SetUserProperty(const std::string& name, const std::string& value);
    static void SetCollection(bool enabled);
    static bool collectionOn();
};

class CrashReports {
public:
    static bool collectionOn();
    static void SetCollection(bool enabled);
    static void Log(const std::string& message);
    static void Exception(const std::string& exception);
    static void Key(const std::string& key, const std::string& value);
    static void User(const std::string& identifier);
};

// The document store: requests are recorded to "document-store.jsonl" and never answered.
class DocumentStore {
public:
    static void Request(const std::string& collection, const std::string& document,
                            const std::string& documentIdentifier, bool forceServer,
                            std::function<void(const std::string&)> onValuesReceived);
};

}  // namespace sdk
