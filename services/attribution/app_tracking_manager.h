#pragma once
// The production attribution manager. It starts the attribution service once, on an object
// "Adjust" that survives scene loads, waits frame by frame on its routine host
// ("AnalyticsRoutineRunner", under the services' root) for the install's first attribution and
// copies it into the "BC_" user properties; later changes replace them. Events are sent
// whether or not the first attribution has come; the service holds them until it runs.
//
// The service calls OnAttributionChanged from its own thread. The handler only posts the work
// to the main thread: user properties lead to the analytics hub and stored preferences, which
// are main-thread state. A change therefore reaches the properties in the next frame.
#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "services/attribution/app_tracking_manager_base.h"

class RoutineHost;

namespace sdk {
struct AttributionInfo;
}

class AppTrackingManager final : public AppTrackingManagerBase {
public:
    static constexpr const char* kServiceObjectName = "Adjust";
    static constexpr const char* kRoutineHostName = "AnalyticsRoutineRunner";

    explicit AppTrackingManager(TracingSource tracing = nullptr);
    ~AppTrackingManager() override;

    void Initialize(const AppTrackingManagerConfig& appTrackingManagerConfig) override;
    void TrackUCS(bool status) override;
    using AppTrackingManagerBase::TrackEvent;
    void TrackEvent(AppTrackingEvent& trackingEvent, bool withGameProgressTracing) override;

    // Safe from any thread: hands the change over to the main thread.
    static void OnAttributionChanged(const sdk::AttributionInfo& attribution);
    // Asks the service for the advertising identifier; `onAnswer` runs on the main thread,
    // in the frame after the service answers, whichever thread it answered on.
    static void RequestServiceAdvertisingId(std::function<void(const std::string&)> onAnswer);

private:
    RoutineHost* Host();
    static engine::Routine WaitForAttribution(AppTrackingManager* manager);
    static void SetAttributionProperties(const sdk::AttributionInfo& attribution);

    engine::Ref<RoutineHost> routineHost_;
};
