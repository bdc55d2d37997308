/*
 * Starts the attribution service, copies its answer into user properties and translates events
 * into the service's own type. Initialize stores the record, starts the service and launches a
 * coroutine that polls for an attribution; the started flag turns true only when that wait ends.
 * Service callbacks go through static functions that post to the main thread and hold no manager
 * pointer. TrackUCS reads the stored record and, like other events, ends in TrackEvent.
 */
#include "services/attribution/app_tracking_manager.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "sdk/attribution/attribution.h"
#include "services/analytics/firebase_user_properties.h"
#include "services/boot/bramblecast.h"
#include "services/boot/routine_host.h"

AppTrackingManager::AppTrackingManager(TracingSource tracing)
    : AppTrackingManagerBase(std::move(tracing)) {}

AppTrackingManager::~AppTrackingManager() {
    // The waiting coroutine holds a raw pointer to this manager and writes its flag at the end, so
    // it must stop before the manager is gone. A manager that was never initialised has no host.
    if (RoutineHost* host = routineHost_.get()) host->StopAllCoroutines();
}

// Creates the host on first need and returns the same one while the reference still resolves.
// Without a stored root the object has to survive scene loads by itself, or the wait would end
// with the scene.
RoutineHost* AppTrackingManager::Host() {
    if (RoutineHost* host = routineHost_.get()) return host;
    engine::GameObject* go = engine::GameObject::Create(kRoutineHostName);
    routineHost_ = go->AddComponent<RoutineHost>();
    if (Bramblecast* root = Bramblecast::Stored())
        go->transform()->SetParent(root->transform(), false);
    else
        engine::DontDestroyOnLoad(go);
    return routineHost_.get();
}

void AppTrackingManager::Initialize(const AppTrackingManagerConfig& config) {
    if (isInitilized_) return;
    appTrackingManagerConfig = config;
    engine::GameObject* service = engine::GameObject::Create(kServiceObjectName);
    service->AddComponent<sdk::AttributionClient>();
    engine::DontDestroyOnLoad(service);

    sdk::AttributionConfig serviceConfig;
    serviceConfig.appToken = config.appToken;
    serviceConfig.environment = sdk::AttributionEnvironment::Production;
    serviceConfig.attributionChanged = &AppTrackingManager::OnAttributionChanged;
    serviceConfig.callbackObjectName = kServiceObjectName;
    serviceConfig.logLevel = sdk::AttributionLogLevel::Suppress;
    sdk::Attribution::Start(serviceConfig);

    Host()->StartCoroutine(WaitForAttribution(this));
}

// The condition guarantees a value for the dereference that follows. The flag is set after the
// properties, so a true flag means they have been written once.
engine::Routine AppTrackingManager::WaitForAttribution(AppTrackingManager* manager) {
    co_await engine::WaitUntil([] { return sdk::Attribution::GetAttribution().has_value(); });
    SetAttributionProperties(*sdk::Attribution::GetAttribution());
    manager->isInitilized_ = true;
}

void AppTrackingManager::OnAttributionChanged(const sdk::AttributionInfo& attribution) {
    // Captured by value: the posted work runs after this call has returned, when the reference may
    // no longer be valid.
    engine::MainThread::Post([attribution] { SetAttributionProperties(attribution); });
}

void IAppTrackingManager::RequestAdvertisingId(std::function<void(const std::string&)> onAnswer) {
    AppTrackingManager::RequestServiceAdvertisingId(std::move(onAnswer));
}

void AppTrackingManager::RequestServiceAdvertisingId(
    std::function<void(const std::string&)> onAnswer) {
    // Both nested lambdas share one copy of the callback, which keeps it alive until the posted
    // work has run. An empty callback is skipped there.
    auto answer = std::make_shared<std::function<void(const std::string&)>>(std::move(onAnswer));
    sdk::Attribution::GetAdvertisingId([answer](const std::string& id) {
        engine::MainThread::Post([answer, id] {
            if (*answer) (*answer)(id);
        });
    });
}

void AppTrackingManager::SetAttributionProperties(const sdk::AttributionInfo& attribution) {
    FirebaseUserProperties::SetBC_Tracker(attribution.trackerToken);
    FirebaseUserProperties::SetBC_TrackerName(attribution.trackerName);
    FirebaseUserProperties::SetBC_UID(attribution.adid);
}

void AppTrackingManager::TrackUCS(bool status) {
    // The record is stored before the wait begins, so the consent event can go out right after
    // Initialize. Without a record or a token nothing is sent.
    if (!appTrackingManagerConfig || appTrackingManagerConfig->ucsId.empty()) return;
    AppTrackingEvent event(appTrackingManagerConfig->ucsId);
    event.addCallbackParameter("ok", status ? "1" : "0");
    TrackEvent(event, false);
}

void AppTrackingManager::TrackEvent(AppTrackingEvent& trackingEvent, bool withGameProgressTracing) {
    sdk::AttributionEvent event(trackingEvent.EventToken());
    // Tracing parameters go in first and so precede the event's own callback parameters.
    if (withGameProgressTracing) {
        for (const auto& entry : GameProgressTracing())
            event.AddCallbackParameter(entry.first, entry.second.ToString());
    }
    // Revenue needs both parts: an amount of 1.5 with an empty currency is left out, while the
    // event itself is still sent.
    if (!trackingEvent.Currency().empty() && trackingEvent.Revenue())
        event.SetRevenue(*trackingEvent.Revenue(), trackingEvent.Currency());
    // Keys sit at even indices with their values one after; four entries give i = 0 and 2. The i +
    // 1 bound keeps a key without a value from being read as a pair.
    if (const auto* list = trackingEvent.CallbackList())
        for (size_t i = 0; i + 1 < list->size(); i += 2)
            event.AddCallbackParameter((*list)[i], (*list)[i + 1]);
    if (const auto* list = trackingEvent.PartnerList())
        for (size_t i = 0; i + 1 < list->size(); i += 2)
            event.AddPartnerParameter((*list)[i], (*list)[i + 1]);
    if (!trackingEvent.TransactionId().empty())
        event.SetTransactionId(trackingEvent.TransactionId());
    if (!trackingEvent.CallbackId().empty()) event.SetCallbackId(trackingEvent.CallbackId());
    sdk::Attribution::TrackEvent(event);
}
