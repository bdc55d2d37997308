#pragma once
// The production analytics hub: every event and user property of the system goes through it to
// GameAnalytics, Firebase and Facebook.
//
// - While not enabled, a call is lost (also after enabling later).
// - Enabled but not yet initialised (Firebase's start has not finished, whatever its outcome), a
//   call is held: one timed routine per call on the hub's routine host, each released in the
//   first frame the hub reports itself initialised. The call keeps a shared handle on the
//   caller's table, so the table lives as long as the call.
// - At delivery, null entries are removed from the caller's table with one error line each.
// - GameAnalytics gets the name (and value), Firebase every value as text (and "Value" as a
//   double), Facebook the table unchanged.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "services/analytics/analytic_manager_base.h"
#include "services/analytics/facebook_analytics_handler.h"
#include "services/analytics/firebase_analytics_handler.h"
#include "services/analytics/game_analytics_handler.h"
#include "services/boot/routine_host.h"

class AnalyticManager final : public AnalyticManagerBase {
public:
    AnalyticManager() = default;
    // A hub replaced while calls wait drops them, and leaves nothing subscribed behind.
    ~AnalyticManager() override;
    AnalyticManager(const AnalyticManager&) = delete;
    AnalyticManager& operator=(const AnalyticManager&) = delete;

    void Initialize() override;
    void SetConsentStatus(bool consentStatus) override;

    void SendEvent(const std::string& label,
                   const std::vector<AnalyticPlatform>& platforms) override;
    void SendEvent(const std::string& label, float value,
                   const std::vector<AnalyticPlatform>& platforms) override;
    void SendEvent(const std::string& label, const AnalyticParameters& parameters) override;
    void SendEvent(const std::string& label, const AnalyticParameters& parameters,
                   float value) override;
    void SendEvent(const std::string& label, const AnalyticParameters& parameters,
                   const std::vector<AnalyticPlatform>& platforms) override;
    void SetCustomDimension(const std::string& label, int value,
                            const DimensionTable& dimension) override;
    void SetCustomDimension01(int value, const DimensionTable& dimension) override;
    void SetCustomDimension02(int value, const DimensionTable& dimension) override;
    void SetCustomDimension03(int value, const DimensionTable& dimension) override;
    void SetUserProperty(const std::string& propertyLabel, int value,
                         const std::vector<int>& valueList) override;
    void SetUserProperty(const std::string& propertyLabel, const std::string& value) override;
    void SetUserProperties(
        const std::vector<std::pair<std::string, std::string>>& properties) override;
    void HandleApplicationPause(bool paused) override;

    // Removes the null entries from the table, with an error line for each.
    static void CheckAndRepairDictionary(AnalyticParameters& parameters);

    // The back-ends, one of each for the process.
    static GameAnalyticsHandler& gameAnalyticsHandler();
    static FirebaseAnalyticsHandler& firebaseAnalyticsHandler();
    static FacebookAnalyticsHandler& facebookAnalyticsHandler();

    // Calls held for the start, not yet delivered.
    int heldCalls() const { return heldCalls_; }
    RoutineHost* routineHost() const { return _routineHost.get(); }

private:
    // Runs `work` now, later (held) or never, by the flags.
    void Dispatch(std::function<void()> work);
    static engine::Routine Held(AnalyticManager* hub, std::function<void()> work);

    bool _isfirebaseInited = false;
    bool startupPassed_ = false;
    int heldCalls_ = 0;
    engine::Ref<RoutineHost> _routineHost;
};
