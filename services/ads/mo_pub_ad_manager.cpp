/*
 * Starts the mediation service and routes the library's callbacks to this object's handlers.
 * Initialize starts the separate networks, then StartUp builds the configuration, starts the SDK
 * and subscribes the callbacks once. _isInitCalled marks a start as pending until the library
 * reports it is initialized; a call made meanwhile parks a routine through DoAfterCondition. Each
 * subscription leaves an undo step in unsubscribe_, which the destructor runs before it stops the
 * routines.
 */
#include "services/ads/mo_pub_ad_manager.h"

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "sdk/mediation/mediation.h"
#include "services/ads/additional_network_config.h"
#include "services/boot/bramblecast.h"
#include "services/boot/bramblecast_logger.h"
#include "services/store/rating_system_config.h"

namespace Production {
namespace {

// AccountShowStart increments before it reads, so after this reset the next show of either format
// is reported as order 1.
ENGINE_STATIC_RESET([] {
    MoPubAdManager::_sessionStartedIntCount = 0;
    MoPubAdManager::_sessionStartedRVCount = 0;
});

// Subscribes to one of the library's callbacks; the undo finds the callback again, so it is
// harmless once the library's state has gone.
template <typename Member, typename Handler>
void Subscribe(std::vector<std::function<void()>>& undo, Member member, Handler handler) {
    // The pointer to member selects the callback, so one template serves events with different
    // signatures. The undo keeps that pointer and the token by value and needs no reference to the
    // events object.
    const engine::EventToken token = (sdk::Mediation::Events().*member).Add(std::move(handler));
    undo.push_back([member, token] {
        if (sdk::MediationCallbacks* e = sdk::Mediation::LiveEvents()) (e->*member).Remove(token);
    });
}

// The root's authored records; without a root (tests, a scene without services) the defaults.
const AdditionalNetworkConfig& NetworkSettings() {
    // Static because the function returns a reference, which must outlive the call.
    static const AdditionalNetworkConfig none;
    Bramblecast* root = Bramblecast::Stored();
    return root ? root->AdditionalNetworkConfigAsset() : none;
}

std::string AppleAppId() {
    Bramblecast* root = Bramblecast::Stored();
    return root ? root->RatingSystemConfigAsset().appleAppID : std::string();
}

}  // namespace

int MoPubAdManager::_sessionStartedIntCount = 0;
int MoPubAdManager::_sessionStartedRVCount = 0;

MoPubAdManager::MoPubAdManager() = default;

// Callbacks go first, so the library can no longer call into this object while its routines are
// being stopped.
MoPubAdManager::~MoPubAdManager() {
    for (auto& undo : unsubscribe_) undo();
    StopRoutine(_initRoutine);
    for (auto* table : {&interstitialAdUnitRequestMapping, &rewardedAdUnitRequestMapping,
                        &bannerAdUnitRequestMapping})
        for (auto& [id, record] : *table) StopRoutine(record.requestRoutine);
    StopRoutine(requestRewardedAdRoutine);
    // The routines run member code of this object.
    for (auto& handle : routines_) StopRoutine(handle);
}

void MoPubAdManager::Initialize(engine::Behaviour* runner, const std::string& anyAdUnitId,
                                bool isConsentGiven) {
    sdk::Mediation::StartAudienceNetwork();
    const std::string& ironSourceKey = NetworkSettings().IronSourceAppKeyAndroid;
    if (!ironSourceKey.empty())
        sdk::Mediation::StartIronSource(ironSourceKey, {"INTERSTITIAL", "REWARDED_VIDEO"});
    // Set before the branches below, since DoAfterCondition starts its routine on this container.
    container = runner;
    if (!_isInitCalled) {
        _isInitCalled = true;
        // A step that starts nothing leaves nothing pending: a later configuration with an
        // ad unit id must still be able to start the service.
        if (!StartUp(anyAdUnitId, isConsentGiven)) {
            _isInitCalled = false;
            return;
        }
        // The handler needs its own token to remove itself, but Add returns that token only after
        // the handler exists. Both lambdas therefore share one heap slot that is filled in after
        // Add.
        auto token = std::make_shared<engine::EventToken>();
        *token =
            sdk::Mediation::Events().OnSdkInitializedEvent.Add([this, token](const std::string&) {
                sdk::Mediation::Events().OnSdkInitializedEvent.Remove(*token);
                _isInitCalled = false;
            });
        // Covers destruction before the callback arrives. If it did arrive, the handler has
        // already removed this token and the undo passes it again.
        unsubscribe_.push_back([token] {
            if (sdk::MediationCallbacks* e = sdk::Mediation::LiveEvents())
                e->OnSdkInitializedEvent.Remove(*token);
        });
        return;
    }
    // Only the newest waiting call survives. If calls B and C arrive while A is pending, C stops
    // B's routine and only C's arguments reach StartUp.
    StopRoutine(_initRoutine);
    _initRoutine = DoAfterCondition(
        [this] { return !_isInitCalled && sdk::Mediation::IsSdkInitialized(); },
        [this, anyAdUnitId, isConsentGiven] { StartUp(anyAdUnitId, isConsentGiven); });
}

bool MoPubAdManager::StartUp(const std::string& anyAdUnitId, bool isConsentGiven) {
    if (sdk::Mediation::IsSdkInitialized()) {
        engine::Log::Warning("Mopub already initialized");
        return true;
    }
    // False makes Initialize clear _isInitCalled. Nothing has been configured or subscribed at
    // this point, so a later call starts from a clean state.
    if (anyAdUnitId.empty()) {
        engine::Log::Warning("AnyAdUnitId is null");
        return false;
    }
    sdk::MediationSdkConfiguration configuration;
    configuration.adUnitId = anyAdUnitId;
    configuration.logLevel = "None";
    configuration.allowLegitimateInterest = true;
    // npa is AdMob's flag for non-personalized ads, the inverse of consent: consent given sends 0,
    // consent refused sends 1.
    configuration.mediatedNetworks.push_back(
        {"AdMob", "", {{"npa", isConsentGiven ? "0" : "1"}}, {}});
    // Without an app id the adapter is left out. Networks have to be added before InitializeSdk,
    // which receives the finished configuration.
    const std::string& pangle = NetworkSettings().PangleAppIdAndroid;
    if (!pangle.empty())
        configuration.mediatedNetworks.push_back({"Generic",
                                                  "com.mopub.mobileads.PangleAdapterConfiguration",
                                                  {},
                                                  {{"app_id", pangle}}});
    sdk::Mediation::InitializeSdk(configuration);
    sdk::Mediation::ReportApplicationOpen(AppleAppId());
    sdk::Mediation::EnableLocationSupport(false);
    // A second subscription would deliver each library callback twice, so the flag lets this
    // happen once per object.
    if (!eventsSubscribed) SubscribeCallbacks();
    return true;
}

void MoPubAdManager::SubscribeCallbacks() {
    eventsSubscribed = true;
    using C = sdk::MediationCallbacks;
    using S = const std::string&;
    auto& u = unsubscribe_;
    // Makes a handler that only logs. It keeps the bare pointer to the name, so pass string
    // literals, which live as long as the program.
    auto log = [](const char* name) {
        return [name](S adUnitId) {
            (void)name;
            (void)adUnitId;
            BC_LOG_FORMAT("{0} {1}", {name, adUnitId});
        };
    };
    // Stays subscribed for the object's lifetime, unlike the handler in Initialize, which removes
    // itself after its first call.
    Subscribe(u, &C::OnSdkInitializedEvent, [this](S id) { OnSdkInitializedEvent(id); });
    Subscribe(u, &C::OnAdLoadedEvent, [this](S id, float h) { OnAdLoadedEvent(id, h); });
    Subscribe(u, &C::OnAdFailedEvent, [this](S id, S error) { OnAdFailedEvent(id, error); });
    Subscribe(u, &C::OnAdClickedEvent, log("OnAdClickedEvent"));
    Subscribe(u, &C::OnAdExpandedEvent, log("OnAdExpandedEvent"));
    Subscribe(u, &C::OnAdCollapsedEvent, log("OnAdCollapsedEvent"));
    Subscribe(u, &C::OnInterstitialLoadedEvent, [this](S id) { OnInterstitialLoadedEvent(id); });
    Subscribe(u, &C::OnInterstitialFailedEvent,
              [this](S id, S error) { OnInterstitialFailedEvent(id, error); });
    // Only logged, because AccountShowStart does the counting and the value totals for a show.
    Subscribe(u, &C::OnInterstitialShownEvent, log("OnInterstitialShownEvent"));
    Subscribe(u, &C::OnInterstitialClickedEvent, log("OnInterstitialClickedEvent"));
    Subscribe(u, &C::OnInterstitialDismissedEvent,
              [this](S id) { OnInterstitialDismissedEvent(id); });
    Subscribe(u, &C::OnInterstitialExpiredEvent, [this](S id) { OnInterstitialExpiredEvent(id); });
    Subscribe(u, &C::OnRewardedVideoLoadedEvent, [this](S id) { OnRewardedVideoLoadedEvent(id); });
    Subscribe(u, &C::OnRewardedVideoFailedEvent,
              [this](S id, S error) { OnRewardedVideoFailedEvent(id, error); });
    Subscribe(u, &C::OnRewardedVideoExpiredEvent,
              [this](S id) { OnRewardedVideoExpiredEvent(id); });
    Subscribe(u, &C::OnRewardedVideoShownEvent, log("OnRewardedVideoShownEvent"));
    Subscribe(u, &C::OnRewardedVideoClickedEvent, log("OnRewardedVideoClickedEvent"));
    Subscribe(u, &C::OnRewardedVideoFailedToPlayEvent,
              [this](S id, S error) { OnRewardedVideoFailedToPlayEvent(id, error); });
    Subscribe(u, &C::OnRewardedVideoReceivedRewardEvent, [this](S id, S label, float amount) {
        OnRewardedVideoReceivedRewardEvent(id, label, amount);
    });
    Subscribe(u, &C::OnRewardedVideoClosedEvent, [this](S id) { OnRewardedVideoClosedEvent(id); });
    Subscribe(u, &C::OnRewardedVideoLeavingApplicationEvent,
              log("OnRewardedVideoLeavingApplicationEvent"));
    Subscribe(u, &C::OnImpressionTrackedEvent, [this](S id, const sdk::ImpressionData& data) {
        OnImpressionTrackedEvent(id, data);
    });
    Subscribe(u, &C::OnAdapterResponseTimeEvent,
              [this](S id, float t) { OnAdapterResponseTimeEvent(id, t); });
}

// A method despite its name; it passes the library's callback on to this class's own event.
void MoPubAdManager::OnSdkInitializedEvent(const std::string& adUnitId) {
    OnMoPubSdkInitializedEvent.Raise(adUnitId);
}

// Asks the library each time. _isInitCalled is no substitute, as it means that a start is pending.
bool MoPubAdManager::IsSdkInitialized() {
    return sdk::Mediation::IsSdkInitialized();
}

// StartUp switches location off, so a true set before it runs is overwritten.
void MoPubAdManager::EnableLocationSupport(bool shouldUseLocation) {
    sdk::Mediation::EnableLocationSupport(shouldUseLocation);
}

void MoPubAdManager::ReportApplicationOpen(const std::string& iTunesAppId) {
    sdk::Mediation::ReportApplicationOpen(iTunesAppId);
}

std::string MoPubAdManager::GetSdkName() {
    return sdk::Mediation::GetSdkName();
}

engine::RoutineHandle MoPubAdManager::DoAfterCondition(std::function<bool()> condition,
                                                       std::function<void()> action) {
    return Run(WaitThenRun(std::move(condition), std::move(action)));
}

// The parameters are taken by value so the coroutine frame owns both callables. References would
// dangle once DoAfterCondition returns while the routine is still suspended.
engine::Routine MoPubAdManager::WaitThenRun(std::function<bool()> condition,
                                            std::function<void()> action) {
    co_await engine::WaitUntil(condition);
    // Stopping the routine during the wait means the action does not run.
    action();
}

}  // namespace Production
