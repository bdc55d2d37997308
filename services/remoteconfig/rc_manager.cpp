/*
 * Runs the start-up of remote configuration as a chain of callbacks: wait for the service, get the
 * advertising identifier, apply what is in use, fetch, then apply the reply. The configuration in
 * use, its ids and the completed flag sit in one static record, so the getters need no component;
 * the progress of a run is kept in the members. Two timers run beside the chain, and when one acts
 * it marks the run delayed, which SuccessStep reads before applying a reply. `fetchToken_` doubles
 * as the sign of a pending fetch, so it is set before Fetch and cleared once the outcome is known.
 */
#include "services/remoteconfig/rc_manager.h"

#include <fmt/format.h>
#include <chrono>
#include <cmath>

#include "engine/core/statics.h"
#include "engine/core/utc_clock.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "services/analytics/bc_analytics_utility.h"
#include "services/analytics/firebase_user_properties.h"
#include "services/attribution/app_tracking_manager.h"
#include "services/attribution/conversion_values_manager.h"
#include "services/boot/bramblecast.h"
#include "services/boot/bramblecast_logger.h"
#include "services/boot/editor_retrieved_data.h"
#include "services/boot/i_notification_manager.h"

ENGINE_REGISTER_COMPONENT(RCManager);

engine::Event<bool> RCManager::FetchingCompleted;

namespace {

constexpr const char* kFirstTime = "FirstTime";
constexpr const char* kNoAdvertisingId = "00000000-0000-0000-0000-000000000000";

// `inCacheConfigId` is set when the service gets ready and keeps the id the run began with, while
// `usingConfigId` moves on when a fetched configuration is applied.
struct Statics {
    std::optional<sdk::RemoteConfiguration> currentConfig;
    std::string inCacheConfigId;
    std::string usingConfigId;
    bool isFetchingCompleted = false;
};
Statics& S() {
    static Statics s;
    return s;
}
// The event is static: without the clear, handlers added for one test's world would still be
// called in the next.
ENGINE_STATIC_RESET([] {
    RCManager::FetchingCompleted.Clear();
    S() = Statics{};
});

std::string StoredConfigId() {
    return engine::PlayerPrefs::GetString(RCManager::kConfigIdKey, kFirstTime);
}

// A missing or unreadable stored time counts as now, which gives 0. The cast drops the part day: 3
// days and 20 hours give 3. It has to run before StoreLastLogin overwrites the time it reads.
int DaysSinceLastLogin() {
    const auto now = engine::UtcClock::Now();
    const std::string stored = engine::PlayerPrefs::GetString(RCManager::kLastLoginKey, "");
    const auto last = engine::UtcClock::Parse(stored).value_or(now);
    return static_cast<int>(std::chrono::duration_cast<std::chrono::days>(now - last).count());
}

// Writes one to four bytes: the lead byte tells the length, and the others carry six bits apiece.
// For U+00A9, 0xA9 >> 6 is 2 and the low six bits are 0x29, so the bytes are C2 A9.
void AppendUtf8(std::string& out, uint32_t c) {
    // Not a character (a lone surrogate, past the last plane): the replacement character.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

// The reference follows the shared state: a later apply replaces the configuration behind it, so
// copy what must last longer.
const std::optional<sdk::RemoteConfiguration>& RCManager::CurrentConfig() {
    return S().currentConfig;
}
const std::string& RCManager::InCacheConfigId() {
    return S().inCacheConfigId;
}
const std::string& RCManager::UsingConfigId() {
    return S().usingConfigId;
}
bool RCManager::IsFetchingCompleted() {
    return S().isFetchingCompleted;
}

// The typed getters share this pattern. They also answer `def` before the service is ready, even
// when a cached configuration exists.
std::string RCManager::GetStringSetting(const std::string& key, const std::string& def) {
    return S().currentConfig ? S().currentConfig->GetString(key, def) : def;
}
int RCManager::GetIntSetting(const std::string& key, int def) {
    return S().currentConfig ? S().currentConfig->GetInt(key, def) : def;
}
bool RCManager::GetBoolSetting(const std::string& key, bool def) {
    return S().currentConfig ? S().currentConfig->GetBool(key, def) : def;
}
float RCManager::GetFloatSetting(const std::string& key, float def) {
    return S().currentConfig ? S().currentConfig->GetFloat(key, def) : def;
}
int64_t RCManager::GetLongSetting(const std::string& key, int64_t def) {
    return S().currentConfig ? S().currentConfig->GetLong(key, def) : def;
}

RCConfiguration RCManager::Texts(const sdk::RemoteConfiguration& config) {
    RCConfiguration texts;
    // Nulls, arrays and objects match no branch and are left out, so the apply sees those keys as
    // absent. Integers are tested before numbers in general, because is_number() is true for them
    // too and would send them through a double, which cannot hold every 64-bit value.
    for (auto& [key, value] : config.configs.items()) {
        if (value.is_string())
            texts[key] = value.get<std::string>();
        else if (value.is_boolean())
            texts[key] = value.get<bool>() ? "true" : "false";
        else if (value.is_number_integer())
            texts[key] = value.dump();
        else if (value.is_number())
            texts[key] = fmt::format("{}", value.get<double>());
    }
    return texts;
}

// An ordered_json keeps the order of these assignments; the plain json type would sort the keys by
// name.
nlohmann::ordered_json RCManager::ToJson(const AppAttributes& a) {
    nlohmann::ordered_json j;
    j["CurrentConfigID"] = a.CurrentConfigID;
    j["DaysPassedFromLastLogin"] = a.DaysPassedFromLastLogin;
    j["IsFirstSession"] = a.IsFirstSession;
    j["TotalSpentHoursInGame"] = a.TotalSpentHoursInGame;
    j["VXI"] = a.VXI;
    j["BuildNumber"] = a.BuildNumber;
    j["TotalInterstitialShown"] = a.TotalInterstitialShown;
    j["TotalRewardedShown"] = a.TotalRewardedShown;
    return j;
}

// Numbers the quarter seconds from '1': 1.5 s is 6 whole quarters, and '1' + 6 is '7'. Zero,
// negative times and NaN all fail the comparison and give "0".
std::string RCManager::ResponseSegment(float responseSeconds) {
    if (!(responseSeconds > 0)) return "0";
    // Past '9' the characters simply go on; a slow enough reply lands outside ASCII.
    const double steps = std::floor(static_cast<double>(responseSeconds) * 4.0);
    // The bound is checked before the cast, since converting a double too large for uint32_t is
    // undefined. 0x110000 lies past the last code point, so AppendUtf8 turns it into the
    // replacement character.
    const uint32_t code =
        steps > 0x10FFFF ? 0x110000u : static_cast<uint32_t>('1') + static_cast<uint32_t>(steps);
    std::string out;
    AppendUtf8(out, code);
    return out;
}

void RCManager::Reflect(engine::Fields& f) {
    f.Field("_tryFetchingAgainOnFailCount", _tryFetchingAgainOnFailCount);
    f.Field("_acceptableDelayTimeForFetchingConfig", _acceptableDelayTimeForFetchingConfig);
    f.Field("_setDefaultOrCachedOnStartAlways", _setDefaultOrCachedOnStartAlways);
}

// The two fetch handlers hold a plain pointer to this component, so they have to be gone before it
// is.
void RCManager::OnDestroy() {
    sdk::RemoteConfig::FetchCompleted().Remove(fetchToken_);
    sdk::RemoteConfig::FetchCompleted().Remove(reporterToken_);
    FetchingCompleted.Remove(completedFlagToken_);
    Bramblecast::NotificationManager().RemoveInitialized(notificationsToken_);
}

// Works once; later calls return at once and their attributes are ignored. The callbacks that may
// come late hold a Ref and check it, so an answer after the component is destroyed does nothing.
void RCManager::Initialize(const AppAttributes& attributes) {
    if (initialized_) return;
    initialized_ = true;
    engine::Ref<RCManager> self(this);
    notificationsToken_ = Bramblecast::NotificationManager().AddInitialized(
        [self] {
            if (self) self->_notificationsInitialized = true;
        },
        this);
    _clientSetup.appAttributes = attributes;
    completedFlagToken_ = FetchingCompleted.Add([](bool) { S().isFetchingCompleted = true; });
    // Started before the readiness wait, so the time limit covers that wait as well.
    // DoAfterCondition may run OnServiceReady inside this very call when the service is ready
    // already.
    StartCoroutine(Watchdog());
    DoAfterCondition([] { return sdk::RemoteConfig::IsInitialized(); },
                     [self] {
                         if (self) self->OnServiceReady();
                     });
}

// An empty assignment id in the cache marks a first run; the configuration then stays unset and
// ApplyInUse falls back to the defaults. `_configUpdated` also releases WaitForConfig.
void RCManager::OnServiceReady() {
    _configUpdated = true;
    const sdk::RemoteConfiguration& cached = sdk::RemoteConfig::CachedConfig();
    _isFirstSession = cached.assignmentId.empty();
    S().inCacheConfigId = S().usingConfigId = StoredConfigId();
    S().currentConfig.reset();
    if (!_isFirstSession) S().currentConfig = cached;
    engine::Ref<RCManager> self(this);
    UpdateAttributes(
        [self] {
            if (self) self->AfterStartUpAttributes();
        },
        true);
}

void RCManager::UpdateAttributes(std::function<void()> next, bool startUp) {
    auto request = std::make_shared<AttributeRequest>();
    request->next = std::move(next);
    // Kept so that the watchdog can answer this request itself if the identifier does not come.
    if (startUp) startUpAttributes_ = request;
    engine::Ref<RCManager> self(this);
    // The answer comes on the main thread, whatever thread the service answered on.
    Bramblecast::AppTrackingManager().RequestAdvertisingId([self, request](const std::string& id) {
        if (self) self->OnAdvertisingId(request, id, false);
    });
    // Past the deadline the start-up goes on without waiting for the identifier.
    if (startUp && watchdogFired_) OnAdvertisingId(request, "", true);
}

void RCManager::SetVXI(const std::string& id) {
    AppAttributes& a = _clientSetup.appAttributes;
    a.VXI = !id.empty() && id != kNoAdvertisingId ? 1 : 0;
    FirebaseUserProperties::SetBC_VXI(a.VXI);
    Bramblecast::ConversionValuesManager().UpdateUserTrackingStatus(a.VXI);
}

void RCManager::OnAdvertisingId(const std::shared_ptr<AttributeRequest>& request,
                                const std::string& id, bool standIn) {
    if (request->answered) {
        // The watchdog counted it as empty; the real answer still counts for later fetches.
        if (!standIn) SetVXI(id);
        return;
    }
    request->answered = true;
    SetVXI(id);
    AppAttributes& a = _clientSetup.appAttributes;
    // Read anew for each request, so an in-game fetch reports the id stored by the fetch before
    // it.
    a.CurrentConfigID = StoredConfigId();
    a.IsFirstSession = _isFirstSession;
    a.DaysPassedFromLastLogin = DaysSinceLastLogin();
    Bramblecast* root = Bramblecast::Instance();
    a.BuildNumber = root ? root->EditorRetrievedDataAsset().BuildNumber() : -1;
    // Moved out before the call, so the request lets go of the closure and holds no step while the
    // next one runs.
    auto next = std::move(request->next);
    request->next = nullptr;
    if (next) next();
}

void RCManager::StoreLastLogin() {
    engine::PlayerPrefs::SetString(kLastLoginKey,
                                   engine::UtcClock::Format(engine::UtcClock::Now()));
}

// The login time is stored only now, because the attributes already hold the days since the
// previous one. The handlers are added before Fetch, so that even an immediate reply finds them.
void RCManager::AfterStartUpAttributes() {
    StoreLastLogin();
    if (_setDefaultOrCachedOnStartAlways) ApplyInUse(true);
    reporterToken_ = sdk::RemoteConfig::FetchCompleted().Add(
        [this](const sdk::RemoteConfigResponse& r) { OnResponseTime(r); }, this);
    fetchToken_ = sdk::RemoteConfig::FetchCompleted().Add(
        [this](const sdk::RemoteConfigResponse& r) { OnFetchCompleted(r); }, this);
    StartCoroutine(DeadlineRoutine());
    Fetch();
}

// Clears the completed flag, which DeadlineRoutine checks when its time is up. A retry comes
// through here too, with the attributes as last filled.
void RCManager::Fetch() {
    S().isFetchingCompleted = false;
    sdk::RemoteConfig::Fetch(nlohmann::ordered_json::object(), ToJson(_clientSetup.appAttributes));
}

void RCManager::OnFetchCompleted(const sdk::RemoteConfigResponse& response) {
    auto unsubscribe = [this] {
        sdk::RemoteConfig::FetchCompleted().Remove(fetchToken_);
        fetchToken_ = {};
    };
    switch (response.status) {
        case sdk::RemoteConfigStatus::Success: {
            // Unsubscribing first ends the pending state at once, although the configuration is
            // applied later, after a fixed update.
            unsubscribe();
            engine::Ref<RCManager> self(this);
            WaitUntilUseConfigAndDo([self] {
                if (self) self->SuccessStep();
            });
            return;
        }
        case sdk::RemoteConfigStatus::None:
        case sdk::RemoteConfigStatus::Failed:
        case sdk::RemoteConfigStatus::Pending:
            // `_tryCount` is not set back anywhere in the run. With a limit of 5, a run of
            // failures sends six requests, and any later failure ends its fetch without a retry.
            if (_tryCount < _tryFetchingAgainOnFailCount) {
                ++_tryCount;
                Fetch();
                return;
            }
            // Raised while the token is still set, so a listener that asks for an in-game fetch
            // from inside this event finds one pending and sends nothing.
            FetchingCompleted.Raise(false);
            unsubscribe();
            return;
    }
    // Reached only by a status outside the cases above, which ends the fetch like a failure but
    // without a retry.
    FetchingCompleted.Raise(false);
    unsubscribe();
}

void RCManager::SuccessStep() {
    const sdk::RemoteConfiguration& fetched = sdk::RemoteConfig::AppConfig();
    const std::string storedId = fetched.GetString("ConfigID", "");
    // A delayed run keeps the configuration it started with, so replacing `currentConfig` here
    // would make the getters disagree with what was applied. The stored id becomes the starting id
    // of the next run.
    if (_delayed) {
        engine::PlayerPrefs::SetString(kConfigIdKey, storedId);
        return;
    }
    // The order matters: ApplyInUse reads `currentConfig`, and listeners of the event must find
    // the new configuration already applied.
    S().currentConfig = fetched;
    S().usingConfigId = fetched.GetString("ConfigID", "FAILED");
    engine::PlayerPrefs::SetString(kConfigIdKey, storedId);
    ApplyInUse(false);
    FetchingCompleted.Raise(true);
}

void RCManager::ApplyInUse(bool isStartupApply) {
    if (S().currentConfig) {
        // The texts live only for this call, so ApplyConfiguration must not keep the pointer. A
        // null pointer stands for no configuration in use.
        const RCConfiguration texts = Texts(*S().currentConfig);
        _clientSetup.ApplyConfiguration(isStartupApply, &texts);
    } else {
        _clientSetup.ApplyConfiguration(isStartupApply, nullptr);
    }
}

void RCManager::OnResponseTime(const sdk::RemoteConfigResponse& response) {
    // A failed reply leaves the reporter subscribed, so the time reported is that of the run's
    // first success, retries included. It counts from the start of the deadline wait, not from the
    // request.
    if (response.status != sdk::RemoteConfigStatus::Success) return;
    sdk::RemoteConfig::FetchCompleted().Remove(reporterToken_);
    reporterToken_ = {};
    const float rsp = engine::Time::realtimeSinceStartup() - _delayTrackingStartTime;
    AnalyticParameters parameters;
    parameters.Set("rsp_time", rsp);
    parameters.Set("segment_0_25", ResponseSegment(rsp));
    BC_AnalyticsUtility::SendEventWithParameters("RC_ResponseTime", parameters, false, false);
}

// The flag goes up before anything else runs, so a success handled from here on only stores its
// id. Raising the event also sets the completed flag through the handler added in Initialize.
void RCManager::ActAsDeadline() {
    _delayed = true;
    ApplyInUse(false);
    FetchingCompleted.Raise(false);
}

// The wait starts only once notifications are initialized, and `deadlineStarted_` then tells the
// watchdog to stand down. The start time is taken even in a run the watchdog has delayed, since
// the response time is measured from it.
engine::Routine RCManager::DeadlineRoutine() {
    co_await engine::WaitUntil([this] { return _notificationsInitialized; });
    deadlineStarted_ = true;
    _delayTrackingStartTime = engine::Time::realtimeSinceStartup();
    // The watchdog already stood in for this deadline; the run stays delayed.
    if (watchdogFired_) co_return;
    _delayed = false;
    co_await engine::WaitForSecondsRealtime(_acceptableDelayTimeForFetchingConfig);
    if (!IsFetchingCompleted()) ActAsDeadline();
}

// Covers the part of start-up before the deadline wait exists. Exactly one of the two timers calls
// ActAsDeadline: this one returns if the other has begun, and the other returns if this one has
// fired.
engine::Routine RCManager::Watchdog() {
    co_await engine::WaitForSecondsRealtime(_acceptableDelayTimeForFetchingConfig);
    if (deadlineStarted_) co_return;
    watchdogFired_ = true;
    BramblecastLogger::LogError(
        "RCManager",
        fmt::format("no fetch under way after {} s ({}); going on without one",
                    _acceptableDelayTimeForFetchingConfig,
                    _configUpdated ? "no advertising identifier" : "the service is not ready"));
    ActAsDeadline();
    // Null when the service is not ready yet; UpdateAttributes then gives the empty answer itself
    // once it gets there. If the identifier has already come, this call changes nothing.
    if (startUpAttributes_) OnAdvertisingId(startUpAttributes_, "", true);
}

// Goes through the identifier request again, so the attributes are fresh, but starts no deadline:
// the configuration in use simply stays until a reply arrives. In a delayed run the reply still
// only stores its id.
void RCManager::InGameFetch() {
    engine::Ref<RCManager> self(this);
    DoAfterCondition([] { return sdk::RemoteConfig::IsInitialized(); },
                     [self] {
                         if (!self || self->FetchPending()) return;
                         self->UpdateAttributes(
                             [self] {
                                 // Another in-game fetch may have gone out while this one
                                 // waited for the identifier.
                                 if (!self || self->FetchPending()) return;
                                 self->StoreLastLogin();
                                 self->fetchToken_ = sdk::RemoteConfig::FetchCompleted().Add(
                                     [raw = self.get()](const sdk::RemoteConfigResponse& r) {
                                         raw->OnFetchCompleted(r);
                                     },
                                     self.get());
                                 self->Fetch();
                             },
                             false);
                     });
}

// When the condition already holds, the action runs before this returns, so callers must have
// their state ready first.
void RCManager::DoAfterCondition(std::function<bool()> condition, std::function<void()> action) {
    if (condition && condition()) {
        if (action) action();
        return;
    }
    StartCoroutine(WaitForCondition(std::move(condition), std::move(action)));
}

// Both functions are taken by value, so they live in the coroutine's frame; references could
// dangle once the caller has returned.
engine::Routine RCManager::WaitForCondition(std::function<bool()> condition,
                                            std::function<void()> action) {
    co_await engine::WaitUntil(condition);
    if (action) action();
}

void RCManager::WaitUntilUseConfigAndDo(std::function<void()> action) {
    StartCoroutine(WaitForConfig(std::move(action)));
}

// Even with the configuration ready, the action waits for a fixed update, so a reply is not
// applied inside the service's own callback.
engine::Routine RCManager::WaitForConfig(std::function<void()> action) {
    co_await engine::WaitUntil([this] { return _configUpdated; });
    co_await engine::WaitForFixedUpdate();
    if (action) action();
}
