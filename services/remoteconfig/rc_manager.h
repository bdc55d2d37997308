#pragma once
// The remote-configuration manager. At start-up it waits for the service to get ready, tells a
// first run from a returning one, fills the app attributes (the advertising-identifier flag from
// attribution), applies the cached configuration (the built-in defaults on a first run) so the
// ad layer can start, then fetches with retries and a real-time deadline. Its start-up fetch
// completing (success, failure or deadline alike) is what lets the boot scene hand over to the
// main scene; each later session fetches again.
//
// Rules it keeps beyond the plain sequence:
// - The boot never waits longer than the deadline for it: a watchdog started by Initialize
//   fires after `_acceptableDelayTimeForFetchingConfig` of real time when the deadline wait has
//   not begun by then (the service not ready, or no advertising identifier), and stands in for
//   the deadline: the run is delayed, the configuration in use is applied and
//   FetchingCompleted(false) goes out. An identifier still missing then counts as empty (VXI 0);
//   whatever comes later goes on from where it was, the fetch included, but a delayed run
//   applies no fetched configuration (a late success only stores its id).
// - The advertising identifier is answered on the main thread before any chained step runs.
// - One fetch at a time: an in-game fetch asked for while one is pending does nothing, so a
//   reply is never applied twice.
// - Retries after failures are shared by the start-up and in-game fetches of a run.
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/routine/routine.h"
#include "sdk/remoteconfig/remote_config.h"
#include "services/remoteconfig/rc_client_setup.h"

class RCManager : public engine::Script {
    ENGINE_COMPONENT(RCManager)
public:
    static constexpr const char* kConfigIdKey = "ABTRC_ConfigID";
    static constexpr const char* kLastLoginKey = "ABTRC_LastLogin";

    // True after a fetched configuration was applied; false after a failure that ends the
    // retries and when the start-up deadline passes first.
    static engine::Event<bool> FetchingCompleted;

    // The configuration in use: none, the service's cached one, or a fetched one.
    static const std::optional<sdk::RemoteConfiguration>& CurrentConfig();
    static const std::string& InCacheConfigId();
    static const std::string& UsingConfigId();
    static bool IsFetchingCompleted();

    // `key` of the configuration in use, or `def` when none is in use (or by the service's
    // typed-reader rules).
    static std::string GetStringSetting(const std::string& key, const std::string& def);
    static int GetIntSetting(const std::string& key, int def);
    static bool GetBoolSetting(const std::string& key, bool def);
    static float GetFloatSetting(const std::string& key, float def);
    static int64_t GetLongSetting(const std::string& key, int64_t def);

    // The configuration as the apply reads it: each value as text (numbers in their shortest
    // form, bools as "true" or "false").
    static RCConfiguration Texts(const sdk::RemoteConfiguration& config);
    // The app attributes as the service receives them, in field order.
    static nlohmann::ordered_json ToJson(const AppAttributes& attributes);
    // The one-character text of "segment_0_25" for a response time, as UTF-8.
    static std::string ResponseSegment(float responseSeconds);

    void Initialize(const AppAttributes& attributes);
    // A fetch asked for during play (a new session after a long pause).
    void InGameFetch();

    void DoAfterCondition(std::function<bool()> condition, std::function<void()> action);
    void WaitUntilUseConfigAndDo(std::function<void()> action);

    void Reflect(engine::Fields& f) override;
    void OnDestroy() override;

    // Authored.
    int _tryFetchingAgainOnFailCount = 5;
    float _acceptableDelayTimeForFetchingConfig = 2.0f;
    bool _setDefaultOrCachedOnStartAlways = true;

    int _tryCount = 0;
    bool _configUpdated = false;
    bool _delayed = false;
    bool _isFirstSession = false;
    bool _notificationsInitialized = false;
    float _delayTrackingStartTime = 0;
    RCClientSetup _clientSetup;

private:
    // One advertising-identifier request and the steps waiting for its answer.
    struct AttributeRequest {
        std::function<void()> next;
        bool answered = false;
    };

    void OnServiceReady();
    void UpdateAttributes(std::function<void()> next, bool startUp);
    // `standIn`: the empty identifier the watchdog answers with in place of a missing one.
    void OnAdvertisingId(const std::shared_ptr<AttributeRequest>& request, const std::string& id,
                         bool standIn);
    void SetVXI(const std::string& id);
    void AfterStartUpAttributes();
    void Fetch();
    void OnFetchCompleted(const sdk::RemoteConfigResponse& response);
    void OnResponseTime(const sdk::RemoteConfigResponse& response);
    void SuccessStep();
    void ApplyInUse(bool isStartupApply);
    void ActAsDeadline();
    void StoreLastLogin();
    bool FetchPending() const { return static_cast<bool>(fetchToken_); }

    engine::Routine DeadlineRoutine();
    engine::Routine Watchdog();
    engine::Routine WaitForCondition(std::function<bool()> condition, std::function<void()> action);
    engine::Routine WaitForConfig(std::function<void()> action);

    bool initialized_ = false;
    bool deadlineStarted_ = false;
    bool watchdogFired_ = false;
    std::shared_ptr<AttributeRequest> startUpAttributes_;
    engine::EventToken fetchToken_;
    engine::EventToken reporterToken_;
    engine::EventToken completedFlagToken_;
    engine::EventToken notificationsToken_;
};
