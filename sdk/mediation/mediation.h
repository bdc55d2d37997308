#pragma once
// Stand-in for the ad-mediation client library, with the Audience Network and ironSource starts
// beside it. Every call is recorded to "mediation.jsonl"; every callback comes on the main
// thread on a later frame (never inside the call that caused it) and is recorded as it is
// delivered, so the file reads in the order the wrapper saw things happen.
//
// The service starts once per process: a second initialisation is recorded and ignored. Ads are
// scripted per ad unit id; a unit not listed under "units" follows "defaultUnit". Left as they
// are, both fill after half a second of real time, with estimated impression data whose ad-group
// name carries a price and a network the way real line items do.
//
// With "screens" on (the game executable turns them on), a person watches the ads: a full-screen
// show opens a placeholder screen over everything (templates/mediation/stand_in_ad.json, see
// StandInAd) that ends when its close button is pressed, a rewarded one paying its reward only
// when closed after a 5 s countdown on real time; a loaded banner is a strip at its position
// (templates/mediation/stand_in_banner.json) that lets taps through. Off, as in tests, a show
// ends by itself after its scripted "showDuration".
//
// Settings (section "mediation"):
//   "initialize":       Delay of the initialised callback ({"frames": 1}; {"never": true})
//   "networkReachable": whether the device has a network (true)
//   "screens":          the placeholder screens (false)
//   "units":            { "<ad unit id>": unit script }, "defaultUnit": unit script
// A unit script:
//   "load":         "fill", "noFill" (fails with "No ads found"), "error" (fails with
//                   "errorText"), "raise" (the load call itself fails) or "never" (no answer)
//   "errorText":    the failure text of "error" ("Network error")
//   "loadDelay":    Delay of the load answer ({"seconds": 0.5})
//   "expireAfter":  Delay after a fill until the ad expires ({"never": true})
//   "show":         "ok", "raise" (the show call fails) or "failToPlay" (rewarded: the video
//                   fails to play, then closes)
//   "reward":       a rewarded show pays its reward (true; on a screen, only once counted down)
//   "showDuration": Delay from a show until the ad closes ({"frames": 1}); not used by a show
//                   on a screen, which the player closes
//   "hasVideoRaises": the rewarded has-video test fails (false)
//   "click":        the player taps the ad (false): a show's clicked callback (rewarded: then
//                   leaving the application); a banner's clicked, expanded and collapsed ones
//   "impression":   {"precision", "networkName", "adGroupId", "adGroupName",
//                    "publisherRevenue" (a number; absent or null: none), "country"}
//   "impressionAt": "load" (with the fill, before any show: the default), "show" (after the
//                   show starts) or "never"
//   "responseTime": the adapter's response time reported after a fill; below 0: none (-1)
//   "rewards":      the reward list, [{"label": "coins", "amount": 5}]
//   "consent":      the consent interface's script:
//     "applicable":   whether consent rules apply to the player: "yes", "no" (the default),
//                     "undecided"
//     "shouldShow":   the dialog must be shown (false)
//     "canCollect":   personal data may be collected before any decision (true)
//     "load":         "ok", "fail" (fails with "failReason") or "never" (no answer)
//     "failReason":   the failure text of "fail" ("Consent dialog unavailable")
//     "loadDelay":    Delay of the load answer ({"frames": 1})
//     "choice":       without screens, what the player picks in a shown dialog: "allow",
//                     "deny" or "" (the dialog stays up unanswered: the default)
//     "choiceDelay":  Delay from the show until that choice ({"frames": 1})
// With screens on, a shown dialog is a full-screen screen (templates/mediation/
// stand_in_consent_dialog.json, see StandInConsentDialog) answered with its "Allow" or "Deny"
// button. A choice, a grant or a revoke changes the status; the change is reported on a later
// frame with the old and new status and whether data may now be collected. AdMob's "npa" is set
// at the start and by SetAdMobNonPersonalizedAds; every ad request records the one it went with.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "sdk/core/delivery.h"

namespace sdk {

struct MediationReward {
    std::string label;
    int amount = 0;
    void Reflect(engine::Fields& f);
};

// What the library reports with a tracked impression.
struct ImpressionData {
    std::string appVersion;
    std::string adUnitId;
    std::string adUnitName;
    std::string adUnitFormat;
    std::string impressionId;
    std::string currency = "USD";
    std::optional<double> publisherRevenue;
    std::string adGroupId;
    std::string adGroupName;
    std::string adGroupType;
    int adGroupPriority = 0;
    std::string country;
    std::string precision;
    std::string networkName;
    std::string networkPlacementId;
    // The whole record as the library writes it.
    std::string JsonRepresentation() const;
};

struct ImpressionScript {
    std::string precision = "estimated";
    std::string networkName = "AdMob";
    std::string adGroupId = "stand-in-ad-group";
    std::string adGroupName = "StandIn_placeholder-ad-group-all-1_0-AdMob";
    engine::Json publisherRevenue;  // a number, or null for none
    std::string country = "US";
    void Reflect(engine::Fields& f);
};

struct MediationUnitScript {
    std::string load = "fill";
    std::string errorText = "Network error";
    Delay loadDelay = Delay::Seconds(0.5f);
    Delay expireAfter = Delay::Never();
    std::string show = "ok";
    bool reward = true;
    Delay showDuration = Delay::Frames(1);
    bool hasVideoRaises = false;
    bool click = false;
    ImpressionScript impression;
    std::string impressionAt = "load";
    float responseTime = -1;
    std::vector<MediationReward> rewards{{"coins", 5}};
    void Reflect(engine::Fields& f);
};

// The library's consent statuses, by value.
enum class MediationConsentStatus {
    Unknown = 0,
    Denied = 1,
    DoNotTrack = 2,
    PotentialWhitelist = 3,
    Consented = 4
};

struct MediationConsentScript {
    std::string applicable = "no";
    bool shouldShow = false;
    bool canCollect = true;
    std::string load = "ok";
    std::string failReason = "Consent dialog unavailable";
    Delay loadDelay = Delay::Frames(1);
    std::string choice;
    Delay choiceDelay = Delay::Frames(1);
    void Reflect(engine::Fields& f);
};

struct MediationSettings {
    MediationConsentScript consent;
    Delay initialize = Delay::Frames(1);
    bool networkReachable = true;
    bool screens = false;
    std::map<std::string, MediationUnitScript> units;
    MediationUnitScript defaultUnit;
    void Reflect(engine::Fields& f);
    const MediationUnitScript& Unit(const std::string& adUnitId) const;
};

// One mediated network of the initialisation.
struct MediatedNetwork {
    std::string name;  // "AdMob" or "Generic"
    std::string adapterConfigurationClassName;
    std::map<std::string, std::string> mediationSettings;
    std::map<std::string, std::string> networkConfiguration;
};

struct MediationSdkConfiguration {
    std::string adUnitId;
    std::string logLevel = "None";
    bool allowLegitimateInterest = false;
    std::vector<MediatedNetwork> mediatedNetworks;
};

// The library's position and size names; the wrapper passes its own values on one for one.
enum class BannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    BottomLeft,
    BottomCenter,
    BottomRight
};
enum class BannerSize {
    Width300Height250,
    Width320Height50,
    Width336Height280,
    Width468Height60,
    Width728Height90,
    Width970Height90,
    Width970Height250,
    ScreenWidthHeight50,
    ScreenWidthHeight90,
    ScreenWidthHeight250,
    ScreenWidthHeight280
};
const char* ToString(BannerPosition position);
const char* ToString(BannerSize size);

// The failure a scripted "raise" makes a call throw.
struct MediationError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The library's callbacks, each an event so that more than one party can follow them (the
// wrapper, and the country lookup on impressions).
struct MediationCallbacks {
    engine::Event<const std::string&> OnSdkInitializedEvent;
    engine::Event<const std::string&, float> OnAdLoadedEvent;
    engine::Event<const std::string&, const std::string&> OnAdFailedEvent;
    engine::Event<const std::string&> OnAdClickedEvent;
    engine::Event<const std::string&> OnAdExpandedEvent;
    engine::Event<const std::string&> OnAdCollapsedEvent;
    engine::Event<const std::string&> OnInterstitialLoadedEvent;
    engine::Event<const std::string&, const std::string&> OnInterstitialFailedEvent;
    engine::Event<const std::string&> OnInterstitialShownEvent;
    engine::Event<const std::string&> OnInterstitialClickedEvent;
    engine::Event<const std::string&> OnInterstitialDismissedEvent;
    engine::Event<const std::string&> OnInterstitialExpiredEvent;
    engine::Event<const std::string&> OnRewardedVideoLoadedEvent;
    engine::Event<const std::string&, const std::string&> OnRewardedVideoFailedEvent;
    engine::Event<const std::string&> OnRewardedVideoExpiredEvent;
    engine::Event<const std::string&> OnRewardedVideoShownEvent;
    engine::Event<const std::string&> OnRewardedVideoClickedEvent;
    engine::Event<const std::string&, const std::string&> OnRewardedVideoFailedToPlayEvent;
    engine::Event<const std::string&, const std::string&, float> OnRewardedVideoReceivedRewardEvent;
    engine::Event<const std::string&> OnRewardedVideoClosedEvent;
    engine::Event<const std::string&> OnRewardedVideoLeavingApplicationEvent;
    engine::Event<const std::string&, const ImpressionData&> OnImpressionTrackedEvent;
    engine::Event<const std::string&, float> OnAdapterResponseTimeEvent;
    engine::Event<> OnConsentDialogLoadedEvent;
    engine::Event<const std::string&> OnConsentDialogFailedEvent;
    engine::Event<> OnConsentDialogShownEvent;
    engine::Event<MediationConsentStatus, MediationConsentStatus, bool> OnConsentStatusChangedEvent;
};

class Mediation {
public:
    static MediationSettings& Settings();
    static MediationCallbacks& Events();
    // The callbacks while the library's state exists; null once a statics reset or the end of
    // the process has taken it, when there is nothing left to unsubscribe from.
    static MediationCallbacks* LiveEvents();

    static void InitializeSdk(const MediationSdkConfiguration& configuration);
    static bool IsSdkInitialized();
    static void ReportApplicationOpen(const std::string& iTunesAppId);
    static void EnableLocationSupport(bool shouldUseLocation);
    static std::string GetSdkName();
    static bool IsNetworkReachable();

    static void StartAudienceNetwork();
    // Demand-only mode for the listed ad kinds ("INTERSTITIAL", "REWARDED_VIDEO").
    static void StartIronSource(const std::string& appKey, const std::vector<std::string>& adUnits);

    static void LoadInterstitialPluginsForAdUnits(const std::vector<std::string>& adUnitIds);
    static void RequestInterstitialAd(const std::string& adUnitId, const std::string& keywords,
                                      const std::string& userDataKeywords);
    static bool IsInterstitialReady(const std::string& adUnitId);
    static void ShowInterstitialAd(const std::string& adUnitId);
    static void DestroyInterstitialAd(const std::string& adUnitId);

    static void LoadRewardedVideoPluginsForAdUnits(const std::vector<std::string>& adUnitIds);
    static void RequestRewardedVideo(const std::string& adUnitId, const std::string& keywords,
                                     const std::string& userDataKeywords, double latitude,
                                     double longitude, const std::string& customerId);
    static bool HasRewardedVideo(const std::string& adUnitId);
    static void ShowRewardedVideo(const std::string& adUnitId, const std::string& customData);
    static std::vector<MediationReward> GetAvailableRewards(const std::string& adUnitId);
    static void SelectReward(const std::string& adUnitId, const MediationReward& reward);

    static void LoadBannerPluginsForAdUnits(const std::vector<std::string>& adUnitIds);
    static void RequestBanner(const std::string& adUnitId, BannerPosition position, BannerSize size,
                              const std::string& keywords, const std::string& userDataKeywords);
    static void ShowBanner(const std::string& adUnitId, bool show);
    static void RefreshBanner(const std::string& adUnitId, const std::string& keywords,
                              const std::string& userDataKeywords);
    static void DestroyBanner(const std::string& adUnitId);

    // The consent interface. IsGdprApplicable: empty while undecided.
    static std::optional<bool> IsGdprApplicable();
    static bool ShouldShowConsentDialog();
    static void LoadConsentDialog();
    static bool IsConsentDialogReady();
    static void ShowConsentDialog();
    static bool CanCollectPersonalInfo();
    static MediationConsentStatus CurrentConsentStatus();
    // The partner interface.
    static void GrantConsent();
    static void RevokeConsent();
    // AdMob's non-personalised-ads setting for the requests that follow: "0" or "1".
    static void SetAdMobNonPersonalizedAds(const std::string& npa);
};

}  // namespace sdk
