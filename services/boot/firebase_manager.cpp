/*
 * Drives one dependency check from None through Initializing to Initialized or InitializeError.
 * Initialize starts both the SDK's check and a delayed time-limit callback; both report to Finish,
 * which accepts the first and ignores the other. Status, subscribers and settings live in one
 * shared State, and a subscriber must be added before the outcome to hear it.
 */
#include "services/boot/firebase_manager.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "sdk/core/delivery.h"
#include "sdk/core/service_settings.h"
#include "sdk/firebase/firebase.h"

namespace {

struct State {
    FirebaseInitializeStatus status = FirebaseInitializeStatus::None;
    engine::Event<FirebaseInitializeStatus> onInitializeFinish;
    FirebaseManagerSettings settings;
};
State& S() {
    // Built on first use, so the registrations below do not depend on the order of static
    // initialisation.
    static State s;
    return s;
}
// Counts statics resets and is not itself set back, so a callback can tell whether it belongs to
// the current run.
int s_generation = 0;
ENGINE_STATIC_RESET([] {
    S().onInitializeFinish.Clear();
    S().status = FirebaseInitializeStatus::None;
    S().settings = FirebaseManagerSettings{};
    ++s_generation;
});
SDK_SETTINGS_SECTION("firebaseManager", [](engine::Fields& f) { S().settings.Reflect(f); });

void Finish(int generation, FirebaseInitializeStatus status, const std::string& reason) {
    // The status test drops the later of answer and time limit. The generation test is needed as
    // well: after a reset and a new Initialize the status is Initializing again, and a callback
    // that captured generation 0 would otherwise settle the check of generation 1.
    if (generation != s_generation || S().status != FirebaseInitializeStatus::Initializing) return;
    if (status != FirebaseInitializeStatus::Initialized)
        engine::Log::Warning("FirebaseManager -> Could not resolve all Firebase dependencies: {}",
                             reason);
    // Set before the event is raised, so a handler that asks for InitializeStatus sees the
    // outcome.
    S().status = status;
    S().onInitializeFinish.Raise(status);
}

}  // namespace

const char* ToString(FirebaseInitializeStatus status) {
    switch (status) {
        case FirebaseInitializeStatus::None: return "None";
        case FirebaseInitializeStatus::Initializing: return "Initializing";
        case FirebaseInitializeStatus::Initialized: return "Initialized";
        case FirebaseInitializeStatus::InitializeError: return "InitializeError";
    }
    return "None";
}

void FirebaseManagerSettings::Reflect(engine::Fields& f) {
    f.Field("dependencyCheckTimeLimitSeconds", dependencyCheckTimeLimitSeconds);
}

FirebaseManagerSettings& FirebaseManager::Settings() { return S().settings; }

void FirebaseManager::Initialize() {
    // A finished check is not repeated, even after InitializeError; only the statics reset brings
    // back None.
    if (S().status != FirebaseInitializeStatus::None) return;
    // Must precede the check: Finish ignores an answer that comes while the status is not
    // Initializing, even one given within the call.
    S().status = FirebaseInitializeStatus::Initializing;
    const int generation = s_generation;
    sdk::FirebaseCore::CheckDependencies([generation](sdk::DependencyCheck result) {
        Finish(generation,
               result == sdk::DependencyCheck::Available ? FirebaseInitializeStatus::Initialized
                                                          : FirebaseInitializeStatus::InitializeError,
               sdk::ToString(result));
    });
    // Read once here, so a later change of the setting does not move the limit of a check already
    // under way.
    const float limit = S().settings.dependencyCheckTimeLimitSeconds;
    sdk::Deliver(sdk::Delay::Seconds(limit), [generation, limit] {
        Finish(generation, FirebaseInitializeStatus::InitializeError,
               fmt::format("no answer within {} s", limit));
    });
}

FirebaseInitializeStatus FirebaseManager::InitializeStatus() { return S().status; }

engine::EventToken FirebaseManager::AddOnInitializeFinish(
    std::function<void(FirebaseInitializeStatus)> handler, const void* owner) {
    return S().onInitializeFinish.Add(std::move(handler), owner);
}

bool FirebaseManager::RemoveOnInitializeFinish(engine::EventToken token) {
    return S().onInitializeFinish.Remove(token);
}

int FirebaseManager::LogLevel() { return sdk::FirebaseCore::LogLevel(); }
void FirebaseManager::SetLogLevel(int level) { sdk::FirebaseCore::SetLogLevel(level); }
