#pragma once
// The services' root. It owns one object of every service in static fields for the life of the
// process, made when the class is first used, in a fixed order; starts them in a fixed order when
// the boot component asks (Initialize); counts the start-up session; and forwards the
// application's pause and resume to the services that care.
//
// The component sits in the boot scene under a parent that survives scene loads. The first one
// created is the root; a later one (the boot scene loaded again) destroys its own object and
// leaves the services alone.
//
// Until a service is installed the built-in one stands in: the class ServiceFactory picks, the
// production one over its stand-in (the ad manager over the mediation stand-in, the rating over
// the store stand-in...) or, in a development run, its offline twin.
#include <functional>
#include <memory>
#include <string>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "services/ads/mo_pub_ad_manager_config.h"
#include "services/boot/consent.h"

class IAdManager;
class IAnalyticManager;
class IAppTrackingManager;
class AppTrackingManagerConfig;
class BC_AppTrackingConfig;
struct AdditionalNetworkConfig;
class RatingSystemConfig;
class CrossPromotionConfig;
class IRatingSystem;
class ISocialPlatformManager;
class IGDPRManager;
class ICrashReportManager;
class IFirestoreManager;
class IFirebaseAuthManager;
class INotificationManager;
class IFCMManager;
class RCManager;
class RoutineHost;
class PixelWebView;
class EditorRetrievedData;
namespace BIToBCOverFirestore {
class ConversionValuesManager;
}
namespace Vantorix::Bramblecast::IPLocation {
struct IPLocationData;
}

class Bramblecast : public engine::Script {
    ENGINE_COMPONENT(Bramblecast)
public:
    static constexpr bool kUnique = true;

    // The service objects, in the order they are made.
    static IAdManager& AdManager();
    static IAnalyticManager& AnalyticManager();
    static IAppTrackingManager& AppTrackingManager();
    static BIToBCOverFirestore::ConversionValuesManager& ConversionValuesManager();
    static ICrashReportManager& CrashReportManager();
    static IFirestoreManager& FirestoreManager();
    static IFirebaseAuthManager& FirebaseAuthManager();
    static INotificationManager& NotificationManager();
    static IFCMManager& FCMManager();
    static ISocialPlatformManager& SocialPlatformManager();
    static IRatingSystem& RatingSystem();
    static IGDPRManager& GDPRManager();
    // The ad units in use.
    static ::MoPubAdManagerConfig& MoPubAdManagerConfig();

    // Installing replaces (and destroys) the previous service; nullptr goes back to the built-in.
    static void SetAdManager(std::unique_ptr<IAdManager> manager);
    static void SetAnalyticManager(std::unique_ptr<IAnalyticManager> manager);
    static void SetAppTrackingManager(std::unique_ptr<IAppTrackingManager> manager);
    static void SetRatingSystem(std::unique_ptr<IRatingSystem> rating);
    static void SetGDPRManager(std::unique_ptr<IGDPRManager> manager);
    static void SetMoPubAdManagerConfig(const ::MoPubAdManagerConfig& config);

    // The built-in ad units, in use until a configuration is set.
    static ::MoPubAdManagerConfig OfflineAdUnits();

    // The root component. When none is stored yet it searches the active scene's roots in order
    // (inactive objects included), writing each root's name and each result to the error log.
    static Bramblecast* Instance();
    // The stored root only, without the search (nullptr before one is created).
    static Bramblecast* Stored();
    static bool Started();
    static bool Initialized();
    static RoutineHost* MopubRoutineRunner();

    // The start-up steps, in their fixed order; the boot component calls it once.
    void Initialize();
    void InitializeAppTrackingManager();
    void InitializeRemoteConfig();
    // The authored build-number record, or one reading -1 when none is assigned.
    EditorRetrievedData& EditorRetrievedDataAsset();
    // The authored attribution and ad-goal records; empty ones when none is assigned.
    ::AppTrackingManagerConfig& AppTrackingManagerConfigAsset();
    ::BC_AppTrackingConfig& BC_AppTrackingConfigAsset();
    // The mediated networks' and the rating service's authored records; empty ones when none
    // is assigned.
    ::AdditionalNetworkConfig& AdditionalNetworkConfigAsset();
    ::RatingSystemConfig& RatingSystemConfigAsset();
    // The cross-promotion settings (nothing requests a promotion yet), their secret from the
    // service settings; an empty record when none is assigned.
    ::CrossPromotionConfig& CrossPromotionConfigAsset();
    void AppStoreClosed();

    // Consent: the mediation service's start asks for the dialog when one is needed and
    // otherwise records the service's answer; a status change stores the decision and passes it
    // to attribution (only when it changed) and to analytics.
    void AdManager_OnSdkInitializedEvent(const std::string& adUnitId);
    void GDPRManager_OnConsentStatusChangedEvent(Consent::Status oldStatus,
                                                 Consent::Status newStatus, bool canCollect);

    static engine::Event<>& AppStoreClosedEvent();
    static engine::Event<bool>& ApplicationPauseStatusChanged();

    // What Initialize did, step by step, in order (for tests and diagnostics).
    static const std::vector<std::string>& InitializeSteps();

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    RCManager* rcManager() const;

private:
    void OnApplicationPause(bool paused);
    void OnSessionChanged();
    // Reports the country to analytics ("CountryObtained"), once per run.
    void OnLocationObtained(const Vantorix::Bramblecast::IPLocation::IPLocationData& data);
    engine::Routine StartRoutine();

    // Authored.
    engine::TemplateRef _routineHostTemplate;
    engine::Ref<RCManager> _rCManager;
    engine::Ref<PixelWebView> _pixelWebView;
    std::string _editorRetrievedData;       // a settings file under content/
    std::string _appTrackingManagerConfig;  // settings files under content/
    std::string _bcAppTrackingConfig;
    std::string _additionalNetworkConfig;
    std::string _ratingSystemConfig;
    std::string _crossPromotionConfig;

    engine::Ref<RoutineHost> _crosspromoRoutineRunner;
    engine::Ref<RoutineHost> _mopubRoutineRunner;
    std::shared_ptr<EditorRetrievedData> editorRetrievedData_;
    std::shared_ptr<::AppTrackingManagerConfig> appTrackingManagerConfig_;
    std::shared_ptr<::BC_AppTrackingConfig> bcAppTrackingConfig_;
    std::shared_ptr<::AdditionalNetworkConfig> additionalNetworkConfig_;
    std::shared_ptr<::RatingSystemConfig> ratingSystemConfig_;
    std::shared_ptr<::CrossPromotionConfig> crossPromotionConfig_;
    bool _startUpSessionChange = true;
    engine::EventToken pauseToken_;
};
