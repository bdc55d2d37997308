#pragma once
// Checks Firebase's dependencies once per process and publishes the outcome.
//
// The check is an outside service's answer; one that never comes would hold every analytics
// call for the run, so the check has a time limit (dependencyCheckTimeLimitSeconds, 10 s of real
// time by default, section "firebaseManager" of the service settings). Past it the check counts
// as failed: the warning is written and the status becomes InitializeError. Whichever comes
// first, answer or time limit, decides; the other is ignored.
#include <functional>

#include "engine/content/reflect.h"
#include "engine/core/event.h"

enum class FirebaseInitializeStatus { None = 0, Initializing = 1, Initialized = 2, InitializeError = 3 };
const char* ToString(FirebaseInitializeStatus status);

struct FirebaseManagerSettings {
    float dependencyCheckTimeLimitSeconds = 10;
    void Reflect(engine::Fields& f);
};

class FirebaseManager {
public:
    static void Initialize();
    static FirebaseInitializeStatus InitializeStatus();
    // A handler added after the check finished is kept, not called.
    static engine::EventToken AddOnInitializeFinish(std::function<void(FirebaseInitializeStatus)> handler,
                                                    const void* owner = nullptr);
    static bool RemoveOnInitializeFinish(engine::EventToken token);
    static int LogLevel();
    static void SetLogLevel(int level);

    static FirebaseManagerSettings& Settings();
};
