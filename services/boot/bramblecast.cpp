/*
 * Holds the process-wide service objects in one lazily made record and runs their start-up from a
 * single root component. The static accessors go through S(), which builds the record on first
 * use, so services can be reached before a root exists. Awake claims the root's place, Start
 * launches a coroutine that waits for Initialize, and Initialize starts the services and joins the
 * root to their events. Consent flows from the ad SDK's start or the player's answer through one
 * handler to the stored flag, attribution and analytics. Pauses come in through the handler added
 * in Awake and are passed on from there.
 */
#include "services/boot/bramblecast.h"

#include "engine/content/content.h"
#include "engine/content/settings_asset.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/routine/routine.h"
#include "services/ads/ad_manager.h"
#include "services/ads/additional_network_config.h"
#include "services/ads/bc_ad_utility.h"
#include "services/ads/i_ad_manager.h"
#include "services/ads/mo_pub_ad_manager.h"
#include "services/analytics/analytic_manager.h"
#include "services/analytics/bc_analytics_utility.h"
#include "services/analytics/in_game_analytics_provider.h"
#include "services/attribution/app_tracking_manager.h"
#include "services/attribution/bc_app_tracking_config.h"
#include "services/attribution/conversion_values_manager.h"
#include "services/boot/bramblecast_logger.h"
#include "services/boot/crash_report_manager.h"
#include "services/boot/deep_link_manager.h"
#include "services/boot/editor_retrieved_data.h"
#include "services/boot/fcm_manager.h"
#include "services/boot/firebase_auth_manager.h"
#include "services/boot/firestore_manager.h"
#include "services/boot/gdpr_manager.h"
#include "services/boot/i_rating_system.h"
#include "services/boot/notification_manager.h"
#include "services/boot/routine_host.h"
#include "services/boot/service_factory.h"
#include "services/boot/session_counter.h"
#include "services/devtwins/cross_promotion_config.h"
#include "services/location/ip_location.h"
#include "services/remoteconfig/rc_manager.h"
#include "services/social/social_platform_manager.h"
#include "services/store/pixel_web_view.h"
#include "services/store/rating_system.h"
#include "services/store/rating_system_config.h"

ENGINE_REGISTER_COMPONENT(Bramblecast);

namespace {

// The service objects in the order the root makes them. The ones of later start-up steps
// (social platform, consent) join in their places.
struct Services {
    // The ad manager unsubscribes from the pause event below as it goes.
    ~Services() { ads.reset(); }

    // Members are destroyed from the last to the first, so without the reset above the pause event
    // would be gone before the ad manager could unsubscribe from it.
    std::unique_ptr<IAdManager> ads;
    std::unique_ptr<IAnalyticManager> analytics;
    std::unique_ptr<IAppTrackingManager> appTracking;
    std::unique_ptr<BIToBCOverFirestore::ConversionValuesManager> conversionValues;
    std::unique_ptr<ICrashReportManager> crashReports;
    std::unique_ptr<IFirestoreManager> firestore;
    std::unique_ptr<IFirebaseAuthManager> firebaseAuth;
    std::unique_ptr<INotificationManager> notifications;
    std::unique_ptr<IFCMManager> fcm;
    std::unique_ptr<ISocialPlatformManager> social;
    std::unique_ptr<IRatingSystem> rating;
    // An installed rating service (the test kit's) is kept by Initialize.
    bool ratingInstalled = false;
    std::unique_ptr<IGDPRManager> gdpr;
    // Made by Initialize; the first one reads the process's first link.
    std::unique_ptr<DeepLinkManager> deepLinks;
    MoPubAdManagerConfig config = Bramblecast::OfflineAdUnits();

    engine::Ref<Bramblecast> instance;
    bool started = false;
    bool initialized = false;
    engine::Event<> appStoreClosed;
    engine::Event<bool> pauseStatusChanged;
    std::vector<std::string> steps;
};

// Holds a pointer rather than the record itself, so the static reset can drop everything and the
// next use builds a fresh set.
std::unique_ptr<Services>& Holder() {
    static std::unique_ptr<Services> s;
    return s;
}

// The facade hears the production manager's closes through the pacing utility, which the boot
// scene authors; an installed stand-in (the test kit's) is wired to the facade directly.
void UseBuiltInAds(Services& s) {
    s.ads = ServiceFactory::MakeAdManager();
}

Services& S() {
    auto& s = Holder();
    if (!s) {
        // The record is in the holder before the services are made, so a constructor that reaches
        // back through a static accessor finds this record and doesn't start a second one.
        s = std::make_unique<Services>();
        UseBuiltInAds(*s);
        s->analytics = ServiceFactory::MakeAnalyticManager();
        s->appTracking = ServiceFactory::MakeAppTrackingManager();
        s->conversionValues = std::make_unique<BIToBCOverFirestore::ConversionValuesManager>();
        s->crashReports = ServiceFactory::MakeCrashReportManager();
        s->firestore = ServiceFactory::MakeFirestoreManager();
        s->firebaseAuth = ServiceFactory::MakeFirebaseAuthManager();
        s->notifications = ServiceFactory::MakeNotificationManager();
        s->fcm = ServiceFactory::MakeFCMManager();
        s->social = ServiceFactory::MakeSocialPlatformManager();
        // Made with a default configuration, as the authored one is read through a root component,
        // which may not exist yet; Initialize makes the rating again from the authored settings.
        s->rating = ServiceFactory::MakeRatingSystem(RatingSystemConfig{});
        s->gdpr = ServiceFactory::MakeGDPRManager();
    }
    return *s;
}

ENGINE_STATIC_RESET([] {
    // Detached first, while the ad manager that may have been attached still exists.
    BC_AdUtility::Attach(nullptr);
    Holder().reset();
});

}  // namespace

::MoPubAdManagerConfig Bramblecast::OfflineAdUnits() {
    ::MoPubAdManagerConfig c;
    c.InterstitialAdUnits.push_back({"offline", "offline-interstitial"});
    c.RewardedAdUnits.push_back({"offline", "offline-rewarded"});
    c.BannerAdUnits.push_back({"offline", "offline-banner"});
    return c;
}

IAdManager& Bramblecast::AdManager() {
    auto& s = S();
    // Empty after SetAdManager(nullptr): the built-in manager is made at the next call here, not
    // at the moment of removal. The analytics, attribution, rating and consent accessors refill
    // themselves in the same way.
    if (!s.ads) UseBuiltInAds(s);
    return *s.ads;
}

IAnalyticManager& Bramblecast::AnalyticManager() {
    auto& s = S();
    if (!s.analytics) s.analytics = ServiceFactory::MakeAnalyticManager();
    return *s.analytics;
}

IAppTrackingManager& Bramblecast::AppTrackingManager() {
    auto& s = S();
    if (!s.appTracking) s.appTracking = ServiceFactory::MakeAppTrackingManager();
    return *s.appTracking;
}

BIToBCOverFirestore::ConversionValuesManager& Bramblecast::ConversionValuesManager() {
    // There is no refill here or in the other one-line service accessors: these services have no
    // setter, so the object S() made stays in place until the static reset.
    return *S().conversionValues;
}

ICrashReportManager& Bramblecast::CrashReportManager() {
    return *S().crashReports;
}
IFirestoreManager& Bramblecast::FirestoreManager() {
    return *S().firestore;
}
IFirebaseAuthManager& Bramblecast::FirebaseAuthManager() {
    return *S().firebaseAuth;
}
INotificationManager& Bramblecast::NotificationManager() {
    return *S().notifications;
}
IFCMManager& Bramblecast::FCMManager() {
    return *S().fcm;
}

ISocialPlatformManager& Bramblecast::SocialPlatformManager() {
    return *S().social;
}

IRatingSystem& Bramblecast::RatingSystem() {
    auto& s = S();
    if (!s.rating) s.rating = ServiceFactory::MakeRatingSystem(RatingSystemConfig{});
    return *s.rating;
}

IGDPRManager& Bramblecast::GDPRManager() {
    auto& s = S();
    if (!s.gdpr) s.gdpr = ServiceFactory::MakeGDPRManager();
    return *s.gdpr;
}

void Bramblecast::SetGDPRManager(std::unique_ptr<IGDPRManager> manager) {
    S().gdpr = std::move(manager);
}

::MoPubAdManagerConfig& Bramblecast::MoPubAdManagerConfig() {
    return S().config;
}

void Bramblecast::SetAdManager(std::unique_ptr<IAdManager> manager) {
    auto& s = S();
    // The assignment below destroys the old manager, so the utility lets go of it first. After
    // nullptr the utility stays detached. Initialize adds the root's handler to the manager in
    // place at that time, so a replacement has to be installed before it.
    BC_AdUtility::Attach(nullptr);
    s.ads = std::move(manager);
    if (s.ads) BC_AdUtility::Attach(s.ads.get());
}

void Bramblecast::SetAnalyticManager(std::unique_ptr<IAnalyticManager> manager) {
    S().analytics = std::move(manager);
}

void Bramblecast::SetAppTrackingManager(std::unique_ptr<IAppTrackingManager> manager) {
    S().appTracking = std::move(manager);
}

void Bramblecast::SetRatingSystem(std::unique_ptr<IRatingSystem> rating) {
    auto& s = S();
    // Tells Initialize to keep an installed rating. Passing nullptr clears the flag, and the
    // built-in one is then made by Initialize or by the next RatingSystem() call, whichever comes
    // first.
    s.ratingInstalled = rating != nullptr;
    s.rating = std::move(rating);
}

void Bramblecast::SetMoPubAdManagerConfig(const ::MoPubAdManagerConfig& config) {
    S().config = config;
}

Bramblecast* Bramblecast::Instance() {
    auto& s = S();
    if (Bramblecast* stored = s.instance.get()) return stored;
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!scene) return nullptr;
    for (engine::GameObject* root : scene->GetRootGameObjects()) {
        BramblecastLogger::LogError(root->name());
        Bramblecast* found = root->GetComponentInChildren<Bramblecast>(true);
        BramblecastLogger::LogError(found ? found->name() : std::string("null"));
        if (found) {
            // The component found may not have woken yet. That does no harm, because Awake gives
            // way only when a different root is stored.
            s.instance = found;
            return found;
        }
    }
    return nullptr;
}

Bramblecast* Bramblecast::Stored() {
    return S().instance.get();
}

bool Bramblecast::Started() {
    return S().started;
}
bool Bramblecast::Initialized() {
    return S().initialized;
}

RoutineHost* Bramblecast::MopubRoutineRunner() {
    Bramblecast* root = S().instance.get();
    // Null both before a root is stored and before Initialize has made the host.
    return root ? root->_mopubRoutineRunner.get() : nullptr;
}

engine::Event<>& Bramblecast::AppStoreClosedEvent() {
    // The event lives in the service record, not in the component, so a subscriber can join before
    // a root exists and stays joined if the root goes.
    return S().appStoreClosed;
}
engine::Event<bool>& Bramblecast::ApplicationPauseStatusChanged() {
    return S().pauseStatusChanged;
}
const std::vector<std::string>& Bramblecast::InitializeSteps() {
    return S().steps;
}

void Bramblecast::Reflect(engine::Fields& f) {
    f.Field("_routineHostTemplate", _routineHostTemplate);
    f.Field("_rCManager", _rCManager);
    f.Field("_pixelWebView", _pixelWebView);
    f.Field("_editorRetrievedData", _editorRetrievedData);
    // From here on the field names differ from the member names. Authored data is matched by the
    // text given here, so renaming a member is harmless while changing this text loses the
    // authored value.
    f.Field("AppTrackingManagerConfig", _appTrackingManagerConfig);
    f.Field("BC_AppTrackingConfig", _bcAppTrackingConfig);
    f.Field("AdditionalNetworkConfig", _additionalNetworkConfig);
    f.Field("RatingSystemConfig", _ratingSystemConfig);
    f.Field("CrossPromotionConfig", _crossPromotionConfig);
}

void Bramblecast::Awake() {
    auto& s = S();
    // A later root removes its own object and returns before it subscribes, so a pause is
    // forwarded once and the stored root is left alone.
    if (s.instance && s.instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    s.instance = this;
    // When there is a parent, it is the object kept across scene loads, and this one stays with it
    // as its child.
    engine::Transform* parent = transform()->parent();
    engine::DontDestroyOnLoad(parent ? parent->gameObject() : gameObject());
    pauseToken_ = engine::Application::PauseChanged.Add(
        [this](bool paused) { OnApplicationPause(paused); }, this);
}

void Bramblecast::OnDestroy() {
    // The handler captured a bare this, so it must be gone before the component is. For a
    // duplicate the token was not assigned, as Awake returned early.
    engine::Application::PauseChanged.Remove(pauseToken_);
}

void Bramblecast::Start() {
    // Only the root counts the start-up session; a duplicate on its way out stops here.
    if (S().instance.get() != this) return;
    StartCoroutine(StartRoutine());
}

engine::Routine Bramblecast::StartRoutine() {
    // Started says only that this routine has begun, not that the services are up; Initialized
    // says that.
    S().started = true;
    // Start may run before or after the boot component calls Initialize; the session count waits
    // for it in either case.
    co_await engine::WaitUntil([] { return Bramblecast::Initialized(); });
    SessionCounter::Start();
    // Lowered only after SessionCounter::Start returns, so a session change raised inside that
    // call still counts as the start-up one and OnSessionChanged skips its fetch.
    _startUpSessionChange = false;
}

void Bramblecast::OnSessionChanged() {
    if (!_startUpSessionChange && _rCManager) _rCManager->InGameFetch();
}

void Bramblecast::Initialize() {
    // Each step's name is added after its work, so the list shows how far the start-up got. Names
    // and handlers are added, not replaced, so a second call would repeat them.
    auto& s = S();
    auto step = [&](const char* name) { s.steps.emplace_back(name); };
    InGameAnalyticsProvider::Initialize();
    step("InGameAnalyticsProvider");
    gameObject()->set_name("Bramblecast");
    step("Rename");
    // The ad-unit configuration is chosen here once the ad layer exists.
    ConversionValuesManager().Initialize();
    step("ConversionValuesManager");
    // Both hosts are made from the same template under this transform, so they belong to the
    // root's own hierarchy.
    _crosspromoRoutineRunner = engine::Instantiate<RoutineHost>(_routineHostTemplate, transform());
    _mopubRoutineRunner = engine::Instantiate<RoutineHost>(_routineHostTemplate, transform());
    step("RoutineHosts");
    // This destroys the rating S() made earlier, so a reference taken from RatingSystem() before
    // this step must not be kept.
    if (!s.ratingInstalled) s.rating = ServiceFactory::MakeRatingSystem(RatingSystemConfigAsset());
    step("RatingSystem");
    // The consent handler joins before the ad handler, because the ad handler may open the dialog
    // whose answer arrives here.
    GDPRManager().OnConsentStatusChanged().Add(
        this, &Bramblecast::GDPRManager_OnConsentStatusChangedEvent);
    AdManager().OnSdkInitializedEvent.Add(this, &Bramblecast::AdManager_OnSdkInitializedEvent);
    step("GDPRManager");
    SessionCounter::DayCountCalculation();
    SessionCounter::OnSessionCountChanged().Add(this, &Bramblecast::OnSessionChanged);
    step("SessionCounter");
    if (_pixelWebView) _pixelWebView->Initialize();
    step("PixelWebView");
    if (!s.deepLinks) s.deepLinks = std::make_unique<DeepLinkManager>();
    step("DeepLinkManager");
    AnalyticManager().Initialize();
    AnalyticManager().EnableAnalytics();
    step("AnalyticManager");
    SocialPlatformManager().Initialize(false);
    // Signs in only when the logged-in flag is already set; OnApplicationPause writes that flag
    // from the real sign-in state.
    if (SocialPlatformManager().IsLoggedin()) SocialPlatformManager().Authenticate();
    step("SocialPlatformManager");
    FirebaseAuthManager().SetIsInited(true);
    step("FirebaseAuthManager");
    NotificationManager().Initialize();
    step("NotificationManager");
    namespace loc = Vantorix::Bramblecast::IPLocation;
    // Subscribing comes before the status check, so the country is reported whether the location
    // arrived earlier or is still to come. The direct call below goes through the same handler,
    // which unsubscribes, so the two paths don't both report.
    loc::IPLocation::LocationObtained().Add(this, &Bramblecast::OnLocationObtained);
    if (loc::IPLocation::Data().Status == loc::StatusType::Obtained)
        OnLocationObtained(loc::IPLocation::Data());
    step("IPLocation");
    // Set after the service steps, since StartRoutine takes it as the signal to begin counting the
    // session.
    s.initialized = true;
    step("Initialized");
}

void Bramblecast::AdManager_OnSdkInitializedEvent(const std::string&) {
    if (GDPRManager().ShouldShowConsentDialog()) {
        // The player's answer comes back later as a status change.
        GDPRManager().ShowConsentDialog();
        return;
    }
    // No dialog: the service's answer is recorded either way, so a refusal switches collection
    // off on this start too.
    GDPRManager_OnConsentStatusChangedEvent(Consent::Status::Unknown, Consent::Status::Unknown,
                                            GDPRManager().CanCollectPersonalInfo());
}

void Bramblecast::GDPRManager_OnConsentStatusChangedEvent(Consent::Status, Consent::Status,
                                                          bool canCollect) {
    // Read before the new decision overwrites it, as attribution is told only of a change. Going
    // from true to false calls TrackUCS(false); a second false in a row skips that call but still
    // reaches analytics.
    const bool previous = ::GDPRManager::BC_GDPR_CONSENT();
    ::GDPRManager::set_BC_GDPR_CONSENT(canCollect);
    if (canCollect != previous) AppTrackingManager().TrackUCS(canCollect);
    AnalyticManager().SetConsentStatus(canCollect);
}

void Bramblecast::OnLocationObtained(const Vantorix::Bramblecast::IPLocation::IPLocationData&) {
    namespace loc = Vantorix::Bramblecast::IPLocation;
    // Removed before sending, so a later location update doesn't produce a second report.
    loc::IPLocation::LocationObtained().Remove(this, &Bramblecast::OnLocationObtained);
    BC_AnalyticsUtility::SendEventWithParameters(
        "CountryObtained", {{"CountryCode", loc::IPLocation::Data().Country}}, false, false);
}

void Bramblecast::InitializeAppTrackingManager() {
    // Initialize doesn't call this or InitializeRemoteConfig; the caller chooses when each of them
    // starts.
    AppTrackingManager().Initialize(AppTrackingManagerConfigAsset());
}

void Bramblecast::InitializeRemoteConfig() {
    RCManager* rc = _rCManager.get();
    // A missing manager is logged and start-up can go on; OnSessionChanged likewise skips its
    // fetch without one.
    if (!rc) {
        engine::Log::Error(
            "Bramblecast -> no RCManager assigned; remote configuration not started");
        return;
    }
    rc->Initialize(AppAttributes{});
}

EditorRetrievedData& Bramblecast::EditorRetrievedDataAsset() {
    // Loaded on the first call and kept. An empty path or a load that gives null ends in a default
    // record, which is kept too, so a failed load isn't tried again. The other settings accessors
    // below follow the same steps.
    if (!editorRetrievedData_) {
        if (!_editorRetrievedData.empty())
            editorRetrievedData_ =
                engine::SettingsAssets::Load<EditorRetrievedData>(_editorRetrievedData);
        if (!editorRetrievedData_) editorRetrievedData_ = std::make_shared<EditorRetrievedData>();
    }
    return *editorRetrievedData_;
}

::AppTrackingManagerConfig& Bramblecast::AppTrackingManagerConfigAsset() {
    if (!appTrackingManagerConfig_) {
        if (!_appTrackingManagerConfig.empty())
            appTrackingManagerConfig_ =
                engine::SettingsAssets::Load<::AppTrackingManagerConfig>(_appTrackingManagerConfig);
        if (!appTrackingManagerConfig_)
            appTrackingManagerConfig_ = std::make_shared<::AppTrackingManagerConfig>();
    }
    // The root shares ownership of the record and doesn't replace it once set, so repeated calls
    // return the same object and a change made through the reference is seen by later callers.
    return *appTrackingManagerConfig_;
}

::BC_AppTrackingConfig& Bramblecast::BC_AppTrackingConfigAsset() {
    if (!bcAppTrackingConfig_) {
        if (!_bcAppTrackingConfig.empty())
            bcAppTrackingConfig_ =
                engine::SettingsAssets::Load<::BC_AppTrackingConfig>(_bcAppTrackingConfig);
        if (!bcAppTrackingConfig_)
            bcAppTrackingConfig_ = std::make_shared<::BC_AppTrackingConfig>();
    }
    return *bcAppTrackingConfig_;
}

::AdditionalNetworkConfig& Bramblecast::AdditionalNetworkConfigAsset() {
    if (!additionalNetworkConfig_) {
        if (!_additionalNetworkConfig.empty())
            additionalNetworkConfig_ =
                engine::SettingsAssets::Load<::AdditionalNetworkConfig>(_additionalNetworkConfig);
        if (!additionalNetworkConfig_)
            additionalNetworkConfig_ = std::make_shared<::AdditionalNetworkConfig>();
    }
    return *additionalNetworkConfig_;
}

::RatingSystemConfig& Bramblecast::RatingSystemConfigAsset() {
    // Initialize asks for this record unless a rating was installed, so that is usually when it is
    // first loaded.
    if (!ratingSystemConfig_) {
        if (!_ratingSystemConfig.empty())
            ratingSystemConfig_ =
                engine::SettingsAssets::Load<::RatingSystemConfig>(_ratingSystemConfig);
        if (!ratingSystemConfig_) ratingSystemConfig_ = std::make_shared<::RatingSystemConfig>();
    }
    return *ratingSystemConfig_;
}

::CrossPromotionConfig& Bramblecast::CrossPromotionConfigAsset() {
    if (!crossPromotionConfig_) {
        // This record comes from its type's own Load instead of SettingsAssets; a null result
        // still falls back to an empty record.
        if (!_crossPromotionConfig.empty())
            crossPromotionConfig_ = ::CrossPromotionConfig::Load(_crossPromotionConfig);
        if (!crossPromotionConfig_)
            crossPromotionConfig_ = std::make_shared<::CrossPromotionConfig>();
    }
    return *crossPromotionConfig_;
}

void Bramblecast::AppStoreClosed() {
    S().appStoreClosed.Raise();
}

void Bramblecast::OnApplicationPause(bool paused) {
    // Only going into pause records the sign-in state; a resume leaves the flag as it was.
    if (paused) SocialPlatformManager().SetIsLoggedin(SocialPlatformManager().IsAuthenticated());
    SessionCounter::HandleApplicationPause(paused);
    AnalyticManager().HandleApplicationPause(paused);
    // Raised last, so subscribers run after the session counter and analytics have handled the
    // change.
    S().pauseStatusChanged.Raise(paused);
}

RCManager* Bramblecast::rcManager() const {
    return _rCManager.get();
}
