/*
 * Fans analytics calls out to three back-ends. Events, dimensions, properties and pauses are
 * wrapped in closures and handed to Dispatch, which drops, runs or holds them by the enabled and
 * initialised flags. Held closures wait in coroutines on a routine host that Initialize creates,
 * so Initialize has to come before any call made while enabled. Flags and host belong to each hub,
 * while the back-ends sit in one static holder, which is why the closures need no pointer to the
 * hub. Consent bypasses Dispatch.
 */
#include "services/analytics/analytic_manager.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "sdk/gameanalytics/game_analytics.h"
#include "services/analytics/firebase_user_analytics.h"
#include "services/boot/bramblecast.h"
#include "services/boot/bramblecast_logger.h"

namespace {

struct Handlers {
    GameAnalyticsHandler gameAnalytics;
    FirebaseAnalyticsHandler firebase;
    FacebookAnalyticsHandler facebook;
};
// Builds the handlers on first use, and again on first use after a reset. Returning the owning
// pointer by reference is what lets the reset below empty it.
std::unique_ptr<Handlers>& H() {
    static std::unique_ptr<Handlers> h;
    if (!h) h = std::make_unique<Handlers>();
    return h;
}
// A reset destroys all three handlers together, so references taken from the accessors earlier
// must not be kept across it.
ENGINE_STATIC_RESET([] { H().reset(); });

// A held call's handle on the caller's table: copies of the call share it too.
std::shared_ptr<AnalyticParameters> SharedTable(const AnalyticParameters& parameters) {
    // Share() gives a second handle on the same entries, not a copy, so entries removed at
    // delivery vanish from the caller's table too.
    return std::make_shared<AnalyticParameters>(parameters.Share());
}

}  // namespace

GameAnalyticsHandler& AnalyticManager::gameAnalyticsHandler() {
    return H()->gameAnalytics;
}
FirebaseAnalyticsHandler& AnalyticManager::firebaseAnalyticsHandler() {
    return H()->firebase;
}
FacebookAnalyticsHandler& AnalyticManager::facebookAnalyticsHandler() {
    return H()->facebook;
}

AnalyticManager::~AnalyticManager() {
    // The start callback captures this hub, so it has to be unsubscribed before the hub goes; the
    // key is the owner passed to Add in Initialize.
    FirebaseAnalyticsHandler::Initialized().RemoveOwner(this);
    // Held routines also carry a raw pointer to the hub and would read it on their next check. The
    // null test covers a hub that has no host.
    if (RoutineHost* host = _routineHost.get()) host->StopAllCoroutines();
}

void AnalyticManager::Initialize() {
    // 1. The host of the held calls, under the services' root when there is one.
    engine::GameObject* go = engine::GameObject::Create("AnalyticManagerRoutineHost");
    _routineHost = go->AddComponent<RoutineHost>();
    // Without a root the host must itself survive scene loads, since losing it would lose the
    // routines waiting on it.
    if (Bramblecast* root = Bramblecast::Stored())
        go->transform()->SetParent(root->transform(), false);
    else
        engine::DontDestroyOnLoad(go);
    // 2.
    gameAnalyticsHandler().Initialize();
    // 3.
    FirebaseAnalyticsHandler::Initialized().Add(
        [this] {
            _isfirebaseInited = true;
            // If Firebase finishes while Initialize is still running, only the first flag is set
            // here and the last line of Initialize copies it over. If it finishes later, this line
            // opens the hub. Either way no call is released before all the start steps are done.
            if (startupPassed_) isInitialized = true;
        },
        this);
    // 4., 5.
    facebookAnalyticsHandler().Initialize();
    // Started after the subscription above, so even an immediate answer reaches the callback.
    firebaseAnalyticsHandler().Initialize();
    // 6. Not yet enabled, so the step event is dropped, but the first run stores 0.000.
    FirebaseUserAnalytics::SendEstLTVUpdatedEvents(0);
    startupPassed_ = true;
    // 7.
    isInitialized = _isfirebaseInited;
}

// The enabled flag is read at the time of the call, not at delivery: a call already held still
// goes out if analytics is disabled while it waits.
void AnalyticManager::Dispatch(std::function<void()> work) {
    if (!isEnabled) return;
    if (isInitialized) {
        work();
        return;
    }
    RoutineHost* host = _routineHost.get();
    // Reached when the hub is enabled before Initialize has made a host. The call is lost, not
    // kept for later.
    if (!host) {
        BramblecastLogger::LogError("AnalyticManager",
                                    "no routine host to hold a call on; dropped");
        return;
    }
    ++heldCalls_;
    host->StartCoroutine(Held(this, std::move(work)));
}

// Taking the closure by value moves it into the coroutine's frame, where it outlives the caller
// during the wait. The raw hub pointer stays valid because the destructor stops the host's
// routines.
engine::Routine AnalyticManager::Held(AnalyticManager* hub, std::function<void()> work) {
    co_await engine::WaitUntil([hub] { return hub->IsInitialized(); });
    --hub->heldCalls_;
    work();
}

// Keys are collected first and removed in a second pass, since removing during the walk could
// upset the iteration. A table {a: 1, b: null} ends as {a: 1} with one error line.
void AnalyticManager::CheckAndRepairDictionary(AnalyticParameters& parameters) {
    std::vector<std::string> nullKeys;
    for (auto& [key, value] : parameters)
        if (value.IsNull()) nullKeys.push_back(key);
    for (auto& key : nullKeys) {
        parameters.Remove(key);
        BramblecastLogger::LogErrorFormat(
            "Value for key \"{0}\" is NULL! Extracting from dictionary...", {key});
    }
}

// Goes straight to the handlers, so consent takes effect even while the hub is disabled or still
// starting. The Firebase side keeps the choice until its own start succeeds.
void AnalyticManager::SetConsentStatus(bool consentStatus) {
    gameAnalyticsHandler().SetConsentStatus(consentStatus);
    facebookAnalyticsHandler().SetConsentStatus(consentStatus);
    firebaseAnalyticsHandler().SetConsentStatus(consentStatus);
}

void AnalyticManager::SendEvent(const std::string& label,
                                const std::vector<AnalyticPlatform>& platforms) {
    Dispatch([label, platforms] {
        // Checked inside the closure, so an empty list is reported only at delivery, and not at
        // all while analytics is disabled.
        if (platforms.empty()) {
            engine::Log::Error(
                "Bramblecast - AnalyticManager - SendEvent (string label, params "
                "AnalyticPlatform[] platforms) - You should have at least one AnalyticPlatform");
            return;
        }
        // The list is followed literally: a platform named twice gets the event twice.
        for (AnalyticPlatform p : platforms) {
            switch (p) {
                case AnalyticPlatform::GameAnalytics:
                    sdk::GameAnalytics::DesignEvent(label);
                    break;
                case AnalyticPlatform::Firebase:
                    firebaseAnalyticsHandler().SendEvent(label);
                    break;
                case AnalyticPlatform::Facebook:
                    facebookAnalyticsHandler().SendEvent(label);
                    break;
            }
        }
    });
}

void AnalyticManager::SendEvent(const std::string& label, float value,
                                const std::vector<AnalyticPlatform>& platforms) {
    Dispatch([label, value, platforms] {
        if (platforms.empty()) {
            engine::Log::Error(
                "Bramblecast - AnalyticManager - SendEvent (string label, float value, params "
                "AnalyticPlatform[] platforms) - You should have at least one AnalyticPlatform");
            return;
        }
        for (AnalyticPlatform p : platforms) {
            switch (p) {
                case AnalyticPlatform::GameAnalytics:
                    sdk::GameAnalytics::DesignEvent(label, value);
                    break;
                case AnalyticPlatform::Firebase:
                    // The null table means there are no parameters besides the value; 2.5 reaches
                    // Firebase as the single entry "Value" = 2.5.
                    firebaseAnalyticsHandler().SendEvent(label, nullptr, value);
                    break;
                case AnalyticPlatform::Facebook:
                    facebookAnalyticsHandler().SendEvent(label, nullptr, value);
                    break;
            }
        }
    });
}

// The repair runs once, at delivery and ahead of the handlers, so both of those that receive the
// table see it without null entries. The closure's shared handle keeps the raw pointer passed to
// them valid.
void AnalyticManager::SendEvent(const std::string& label, const AnalyticParameters& parameters) {
    Dispatch([label, table = SharedTable(parameters)] {
        CheckAndRepairDictionary(*table);
        sdk::GameAnalytics::DesignEvent(label);
        firebaseAnalyticsHandler().SendEvent(label, table.get());
        facebookAnalyticsHandler().SendEvent(label, table.get(), std::nullopt);
    });
}

void AnalyticManager::SendEvent(const std::string& label, const AnalyticParameters& parameters,
                                float value) {
    Dispatch([label, value, table = SharedTable(parameters)] {
        CheckAndRepairDictionary(*table);
        sdk::GameAnalytics::DesignEvent(label, value);
        firebaseAnalyticsHandler().SendEvent(label, table.get(), value);
        facebookAnalyticsHandler().SendEvent(label, table.get(), value);
    });
}

// Unlike the overloads without a table, an empty platform list sends nothing and logs no error,
// though the table is still repaired.
void AnalyticManager::SendEvent(const std::string& label, const AnalyticParameters& parameters,
                                const std::vector<AnalyticPlatform>& platforms) {
    Dispatch([label, platforms, table = SharedTable(parameters)] {
        CheckAndRepairDictionary(*table);
        for (AnalyticPlatform p : platforms) {
            switch (p) {
                case AnalyticPlatform::GameAnalytics:
                    sdk::GameAnalytics::DesignEvent(label);
                    break;
                case AnalyticPlatform::Firebase:
                    firebaseAnalyticsHandler().SendEvent(label, table.get());
                    break;
                case AnalyticPlatform::Facebook:
                    facebookAnalyticsHandler().SendEvent(label, table.get(), std::nullopt);
                    break;
                // Platforms earlier in the list have already received the event: Firebase, an
                // invalid value, Facebook reaches Firebase only.
                default:
                    // Out of range: the dispatch ends here.
                    BramblecastLogger::LogErrorFormat(
                        "AnalyticManager - SendEvent - platform {0} is out of range",
                        {std::to_string(static_cast<int>(p))});
                    return;
            }
        }
    });
}

// The table is copied into the closure because the bucket is chosen at delivery. With A from 0, B
// from 10 and C from 50, the value 10 sets B and -1 sets nothing.
void AnalyticManager::SetCustomDimension(const std::string& label, int value,
                                         const DimensionTable& dimension) {
    Dispatch([label, value, dimension] {
        firebaseAnalyticsHandler().SetCustomDimension(label, value, dimension);
    });
}

// The production hub leaves GameAnalytics' dimensions alone.
void AnalyticManager::SetCustomDimension01(int, const DimensionTable&) {}
void AnalyticManager::SetCustomDimension02(int, const DimensionTable&) {}
void AnalyticManager::SetCustomDimension03(int, const DimensionTable&) {}

void AnalyticManager::SetUserProperty(const std::string& propertyLabel, int value,
                                      const std::vector<int>& valueList) {
    Dispatch([propertyLabel, value, valueList] {
        firebaseAnalyticsHandler().SetUserProperty(propertyLabel, value, valueList);
    });
}

void AnalyticManager::SetUserProperty(const std::string& propertyLabel, const std::string& value) {
    Dispatch([propertyLabel, value] {
        firebaseAnalyticsHandler().SetUserProperty(propertyLabel, value);
    });
}

void AnalyticManager::SetUserProperties(
    const std::vector<std::pair<std::string, std::string>>& properties) {
    Dispatch([properties] { firebaseAnalyticsHandler().SetUserProperties(properties); });
}

// Being dispatched like an event, a pause or resume during the start is held, and one while
// disabled is lost. Facebook uses the resume to retry a failed start.
void AnalyticManager::HandleApplicationPause(bool paused) {
    Dispatch([paused] { facebookAnalyticsHandler().HandleApplicationPause(paused); });
}
