/*
 * Carries start-up from the boot scene to the main scene, then signals through a shared flag and
 * event that play has begun. Awake starts the country lookup and attribution, and ContinueStartUp
 * starts the services a frame later. The first remote configuration completion attaches the
 * listeners and only then asks for the main scene. From there either the game's own start event or
 * a start tracker ends in ReportMainSceneLoaded, and DestroyAfterMainSceneLoad waits on that same
 * signal.
 */
#include "services/boot/bramblecast_initializer.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "services/attribution/ios_att_conversion_manager.h"
#include "services/boot/behaviour_start_tracker.h"
#include "services/boot/bramblecast.h"
#include "services/boot/game_type_registry.h"
#include "services/location/ip_location.h"
#include "services/remoteconfig/rc_manager.h"

ENGINE_REGISTER_COMPONENT(BramblecastInitializer);
ENGINE_REGISTER_COMPONENT(DestroyAfterMainSceneLoad);

namespace {
engine::Event<> s_mainSceneLoaded;
bool s_isMainSceneLoaded = false;
// Both go together: a flag left set would make AddMainSceneLoaded run new handlers at once instead
// of keeping them.
ENGINE_STATIC_RESET([] {
    s_mainSceneLoaded.Clear();
    s_isMainSceneLoaded = false;
});
}  // namespace

engine::EventToken BramblecastInitializer::AddMainSceneLoaded(std::function<void()> handler,
                                                              const void* owner) {
    if (s_isMainSceneLoaded) {
        if (handler) handler();
        return {};
    }
    return s_mainSceneLoaded.Add(std::move(handler), owner);
}

bool BramblecastInitializer::RemoveMainSceneLoaded(engine::EventToken token) {
    return s_mainSceneLoaded.Remove(token);
}

bool BramblecastInitializer::IsMainSceneLoaded() {
    return s_isMainSceneLoaded;
}

void BramblecastInitializer::ReportMainSceneLoaded() {
    // Set before the raise, so a handler that adds another one during it has that one run at once.
    s_isMainSceneLoaded = true;
    s_mainSceneLoaded.Raise();
}

void BramblecastInitializer::Reflect(engine::Fields& f) {
    f.Field("_mainSceneName", _mainSceneName);
}

void BramblecastInitializer::Awake() {
    // Comes before the root check, so the lookup starts even when there is no root and the main
    // scene is loaded directly.
    Vantorix::Bramblecast::IPLocation::IPLocation::FetchCountry(this);
    Bramblecast* root = Bramblecast::Instance();
    if (!root) {
        engine::Log::Error(
            "Bramblecast -> the boot scene has no Bramblecast root; services not started, "
            "loading '{}'",
            _mainSceneName);
        engine::SceneManager::LoadScene(_mainSceneName);
        return;
    }
    root->InitializeAppTrackingManager();
    RegisterAppAttribution();
    RequestATT([this] { ContinueStartUp(); });
}

void BramblecastInitializer::OnDestroy() {
    RCManager::FetchingCompleted.Remove(this,
                                        &BramblecastInitializer::RCManagerOnFetchingCompleted);
    if (engine::World* w = engine::World::Current()) w->sceneLoaded.Remove(sceneLoadedToken_);
    // Both handlers of the game event clear the token, so it is set here only if that event is
    // still attached.
    if (eventToken_) GameTypeRegistry::Unsubscribe(eventType_, eventName_, eventToken_);
}

void BramblecastInitializer::RegisterAppAttribution() {
    IOSATTConversionManager::SkAdNetworkRegisterAppForNetworkAttribution();
}

void BramblecastInitializer::RequestATT(std::function<void()> onComplete) {
    StartCoroutine(OneFrameWait(std::move(onComplete)));
}

engine::Routine BramblecastInitializer::OneFrameWait(std::function<void()> onComplete) {
    co_await engine::NextFrame();
    if (onComplete) onComplete();
}

void BramblecastInitializer::ContinueStartUp() {
    // Subscribed before InitializeRemoteConfig below, so a completion raised during that call is
    // not missed; without it the main scene would not be requested.
    RCManager::FetchingCompleted.Add(this, &BramblecastInitializer::RCManagerOnFetchingCompleted);
    if (Bramblecast* root = Bramblecast::Instance()) {
        root->Initialize();
        root->InitializeRemoteConfig();
    }
    // The country lookup keeps running on this object.
    engine::DontDestroyOnLoad(transform()->root()->gameObject());
}

void BramblecastInitializer::RCManagerOnFetchingCompleted(bool) {
    // Detached before anything else, so a later completion can't attach the listeners twice or
    // load the main scene again.
    RCManager::FetchingCompleted.Remove(this,
                                        &BramblecastInitializer::RCManagerOnFetchingCompleted);
    if (engine::World* w = engine::World::Current())
        sceneLoadedToken_ = w->sceneLoaded.Add(this, &BramblecastInitializer::OnSceneLoaded);
    _miniGameSystemType = GameTypeRegistry::HasType(kMiniGameSystemType);
    _levelManagerType = GameTypeRegistry::HasType(kLevelManagerType);
    if (_miniGameSystemType) {
        // The handlers hold a Ref and test it, so a call that arrives once this component is gone
        // does nothing.
        engine::Ref<BramblecastInitializer> self(this);
        // The property picks the event: if the session data has IsMiniGame, the start comes from
        // LevelSessionStarted on the level manager, otherwise from MiniGameStarted on the minigame
        // host. The pair of names is stored because detaching needs it again.
        if (GameTypeRegistry::HasProperty(kSessionDataType, "IsMiniGame")) {
            _isOldMGSystem = true;
            eventType_ = kLevelManagerType;
            eventName_ = "LevelSessionStarted";
            eventToken_ = GameTypeRegistry::Subscribe(eventType_, eventName_, [self](auto&) {
                if (self) self->OnLoadedWithOldMGSystem();
            });
        } else {
            eventType_ = kMiniGameSystemType;
            eventName_ = "MiniGameStarted";
            eventToken_ = GameTypeRegistry::Subscribe(eventType_, eventName_, [self](auto&) {
                if (self) self->OnLoadedWithMGSystem();
            });
        }
    }
    // Requested last, with the listeners in place, so neither the scene's load nor an early start
    // in it is missed.
    engine::SceneManager::LoadScene(_mainSceneName);
}

void BramblecastInitializer::OnSceneLoaded(engine::Scene* scene) {
    // Another scene leaves the subscription in place, so main is still caught if it loads later.
    if (!scene || scene->name() != _mainSceneName) return;
    if (engine::World* w = engine::World::Current()) w->sceneLoaded.Remove(sceneLoadedToken_);
    sceneLoadedToken_ = {};
    if (_miniGameSystemType) return;
    engine::GameObject* go = engine::GameObject::Create("StartTracker");
    auto* tracker = go->AddComponent<BehaviourStartTracker>();
    engine::Ref<engine::GameObject> trackerObject(go);
    tracker->AddStarted([trackerObject] {
        ReportMainSceneLoaded();
        if (trackerObject) engine::Destroy(trackerObject.get());
    });
}

void BramblecastInitializer::OnLoadedWithMGSystem() {
    // Detaching before the report lets only the first start through, and the emptied token tells
    // OnDestroy that nothing is left to detach.
    GameTypeRegistry::Unsubscribe(eventType_, eventName_, eventToken_);
    eventToken_ = {};
    ReportMainSceneLoaded();
}

void BramblecastInitializer::OnLoadedWithOldMGSystem() {
    GameTypeRegistry::Unsubscribe(eventType_, eventName_, eventToken_);
    eventToken_ = {};
    ReportMainSceneLoaded();
}

void DestroyAfterMainSceneLoad::Awake() {
    engine::Ref<DestroyAfterMainSceneLoad> self(this);
    const bool already = BramblecastInitializer::IsMainSceneLoaded();
    BramblecastInitializer::AddMainSceneLoaded(
        [self] {
            if (self) self->set_enabled(true);
        },
        this);
    // If the signal had already come, the handler above has just run, and disabling the component
    // now would leave it waiting for good. Otherwise being disabled holds Start back until the
    // signal.
    if (!already) set_enabled(false);
}

void DestroyAfterMainSceneLoad::Start() {
    StartCoroutine(DestroyAfterPhysicsStep());
}

engine::Routine DestroyAfterMainSceneLoad::DestroyAfterPhysicsStep() {
    co_await engine::WaitForFixedUpdate();
    engine::Destroy(gameObject());
}
