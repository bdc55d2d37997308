/*
 * Runs the level's minigame from start to teardown. Loaded level data leads to StartMiniGame,
 * which builds the matching template, makes it the current minigame, subscribes to its events and
 * activates it; the handlers then pass those events on through the class-wide ones. A finish takes
 * the play time, sends the level event and goes through DisposeMiniGame, Snapshot and, after a
 * delay, Teardown, while a restart takes the same path without the delay. The current minigame,
 * the play clock and the id of the waiting delay are shared by these steps, so a waiting delay is
 * cancelled before a minigame is disposed of early. Initialize must run first, because it supplies
 * the templates, the render texture and the level subscriptions.
 */
#include "core/levels/mini_game_system_manager.h"

#include <algorithm>

#include "core/game/game_manager.h"
#include "core/game/rewarded_keys_manager.h"
#include "core/levels/level_manager.h"
#include "core/meta_services/chest_opening_meta_mini_game_manager.h"
#include "core/ui/overlays/mini_game_description_overlay_ui.h"
#include "core/ui/tutorial_manager.h"
#include "core/ui/ui_manager.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/layer_mask.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/tween/tween.h"
#include "engine/ui/raw_image.h"
#include "services/analytics/bc_analytics_utility.h"
#include "services/boot/game_type_registry.h"

namespace Managers {

using GameMechBehaviours::MiniGames::FinishParameters;

ENGINE_REGISTER_COMPONENT(MiniGameSystemManager);

// Being static, these events keep their listeners while minigames come and go; the handlers below
// raise them from the current minigame's own events.
engine::Event<MiniGameTypes> MiniGameSystemManager::FrontMicroGameStarted;
engine::Event<MiniGameTypes> MiniGameSystemManager::FrontMicroGameFinished;
engine::Event<MiniGameTypes> MiniGameSystemManager::EndMicroGameStarted;
engine::Event<MiniGameTypes> MiniGameSystemManager::EndMicroGameFinished;
engine::Event<MiniGameTypes> MiniGameSystemManager::MiniGameStarted;
engine::Event<MiniGameTypes, const MiniGameResult&> MiniGameSystemManager::MiniGameFinished;
engine::Event<> MiniGameSystemManager::MiniGameStartedWithHideRestartOption;
engine::Event<> MiniGameSystemManager::MiniGameFinishedWithHideRestartOption;
engine::Event<> MiniGameSystemManager::MiniGameRestartedWithoutOwnRestartOption;
engine::Event<> MiniGameSystemManager::MiniGameRestartedWithHasOwnRestartOption;
engine::Event<int, const FeedbackList&> MiniGameSystemManager::MiniGameScored;
engine::Event<int, const FeedbackList&> MiniGameSystemManager::MiniGameSecondaryScored;
engine::Event<engine::Vector3, engine::Quaternion>
    MiniGameSystemManager::MiniGameInGameKeyCollected;

using DRS = MiniGameSystemManager::DefaultRenderSettings;

namespace {
// Holds references rather than owning pointers: the host and the minigame belong to their game
// objects, and this only tells the static accessors which ones are current.
struct ClassState {
    engine::Ref<MiniGameSystemManager> instance;
    engine::Ref<MiniGameSystemManager::MiniGameManager> current;
};
// The state is built on first use, so a static initialiser in another source file can reach it
// without depending on initialisation order.
ClassState& S() {
    static ClassState s;
    return s;
}

// Static state and listeners would otherwise carry over past a reset. An event added to the class
// needs its own Clear here too.
ENGINE_STATIC_RESET([] {
    using M = MiniGameSystemManager;
    S() = ClassState{};
    DRS::Reset();
    M::FrontMicroGameStarted.Clear();
    M::FrontMicroGameFinished.Clear();
    M::EndMicroGameStarted.Clear();
    M::EndMicroGameFinished.Clear();
    M::MiniGameStarted.Clear();
    M::MiniGameFinished.Clear();
    M::MiniGameStartedWithHideRestartOption.Clear();
    M::MiniGameFinishedWithHideRestartOption.Clear();
    M::MiniGameRestartedWithoutOwnRestartOption.Clear();
    M::MiniGameRestartedWithHasOwnRestartOption.Clear();
    M::MiniGameScored.Clear();
    M::MiniGameSecondaryScored.Clear();
    M::MiniGameInGameKeyCollected.Clear();
});

// The services follow the minigame start by name, with the kind as its one argument.
[[maybe_unused]] const bool registeredForServices = [] {
    // The handler gets the kind as both number and name, so a service can use either without
    // knowing the enum. Add's token is handed back to the service, and the second function takes
    // it to remove that one listener.
    GameTypeRegistry::RegisterStaticEvent(
        "Managers.MiniGameSystemManager", "MiniGameStarted",
        GameTypeRegistry::StaticEvent{
            [](GameTypeRegistry::Handler handler) {
                return MiniGameSystemManager::MiniGameStarted.Add([handler](MiniGameTypes type) {
                    handler({GameTypeRegistry::EnumValue{static_cast<int>(type), ToString(type)}});
                });
            },
            [](engine::EventToken token) {
                return MiniGameSystemManager::MiniGameStarted.Remove(token);
            }});
    return true;
}();
}  // namespace

// Null until Initialize has run, since that is where the instance is set.
MiniGameSystemManager* MiniGameSystemManager::Instance() {
    return S().instance.get();
}

MiniGameSystemManager::MiniGameManager* MiniGameSystemManager::CurrentMiniGameManager() {
    return S().current.get();
}

engine::Camera* MiniGameSystemManager::TransitionCamera() const {
    return _transitionCamera.get();
}

engine::Camera* MiniGameSystemManager::SnapshotCamera() const {
    return _snapshotCamera.get();
}

// The strings tie the three references to their authored values, so renaming a member should leave
// its string as it is.
void MiniGameSystemManager::Reflect(engine::Fields& f) {
    f.Field("_transitionCamera", _transitionCamera);
    f.Field("_snapshotCamera", _snapshotCamera);
    f.Field("_backgroundImage", _backgroundImage);
}

// Sets up the host before any level loads. The template kinds are cleared with the list because
// they are cached by path and must be read afresh for the new list.
void MiniGameSystemManager::Initialize(const MiniGamesPrefabList& list) {
    S().instance = this;
    _miniGamePrefabs = list.MiniGamePrefabs;
    _templateKinds.clear();

    // Sized to the screen as it is now, so one texel of the frozen frame matches one pixel and
    // point filtering keeps it sharp. Filter and depth are set before Create builds the texture.
    _renderTexture = std::make_shared<engine::RenderTexture>(engine::Screen::width(),
                                                             engine::Screen::height(), 0);
    _renderTexture->filterMode = engine::FilterMode::Point;
    _renderTexture->depth = 16;
    _renderTexture->Create();
    // The snapshot camera writes the texture and the background image shows it; either may be
    // absent, and the minigame still runs without a frozen frame.
    if (auto* image = _backgroundImage.get()) image->set_texture(_renderTexture.get());
    if (auto* cam = _snapshotCamera.get()) cam->set_targetTexture(_renderTexture.get());

    // Must come before the first minigame starts: later restores return to what is captured here,
    // and a capture taken afterwards would keep the minigame's lighting as the default.
    DefaultRenderSettings::Capture();

    LevelManager::LevelDataLoaded.Add(this, &MiniGameSystemManager::OnLevelDataLoaded);
    LevelManager::LevelRestarted.Add(this, &MiniGameSystemManager::OnLevelRestarted);
    LevelManager::LevelSessionStarted.Add(this, &MiniGameSystemManager::OnLevelSessionStarted);
    // The lambda passes the chest room on as its lighting interface. It has no name to remove it
    // by, so it is registered with this as owner and OnDestroy takes it off through RemoveOwner.
    RewardedKeysManager::ChestMiniGameOpening.Add(
        [this](ChestOpeningMetaMiniGameManager* room) {
            OnOpenLighttAndShadowSettingsOverridable(room);
        },
        this);
    RewardedKeysManager::RewardedGameClosed.Add(this, &MiniGameSystemManager::OnReturnToMinigame);
}

void MiniGameSystemManager::OnDestroy() {
    // The waiting callback holds a bare pointer to this host, so it must not run once the host is
    // gone.
    CancelPendingTeardown();
    LevelManager::LevelDataLoaded.Remove(this, &MiniGameSystemManager::OnLevelDataLoaded);
    LevelManager::LevelRestarted.Remove(this, &MiniGameSystemManager::OnLevelRestarted);
    LevelManager::LevelSessionStarted.Remove(this, &MiniGameSystemManager::OnLevelSessionStarted);
    RewardedKeysManager::ChestMiniGameOpening.RemoveOwner(this);
    RewardedKeysManager::RewardedGameClosed.Remove(this,
                                                   &MiniGameSystemManager::OnReturnToMinigame);
}

// The session decides which minigame is built and at which level; without a session nothing starts
// and the current minigame stays as it was.
void MiniGameSystemManager::OnLevelDataLoaded(bool restarted) {
    auto* session = LevelManager::Session();
    if (!session) return;
    StartMiniGame(session->MiniGameType(), session->MiniGameLevelIndex(), restarted);
}

// Finds a template's kind by building a throwaway copy, because the kind is known only from the
// minigame component at its root. FindTemplate calls this while searching, so templates listed
// after the match are not loaded.
std::optional<MiniGameTypes> MiniGameSystemManager::TemplateKind(const engine::TemplateRef& ref) {
    if (ref.empty()) return std::nullopt;
    if (auto known = _templateKinds.find(ref.path); known != _templateKinds.end())
        return known->second;
    // Built under an inactive holder nothing in the copy wakes, and it goes again at once: only
    // the root's minigame is read, with every default and authored value in place.
    engine::GameObject* holder = engine::GameObject::Create("MiniGameTemplateKind");
    holder->SetActive(false);
    std::optional<MiniGameTypes> kind;
    if (engine::GameObject* copy = engine::Content::Instantiate(ref, holder->transform()))
        if (auto* miniGame = copy->GetComponent<MiniGameManager>()) kind = miniGame->GameType();
    // Destroying the holder takes the copy under it along, so no separate cleanup is needed for a
    // copy without a minigame.
    engine::DestroyImmediate(holder);
    // An empty result is cached as well, so a template that failed to load or has no minigame is
    // not built again on the next search.
    _templateKinds.emplace(ref.path, kind);
    return kind;
}

const engine::TemplateRef* MiniGameSystemManager::FindTemplate(MiniGameTypes type) {
    // A template with no kind compares unequal to any type, so it is passed over without a
    // separate check.
    for (auto& ref : _miniGamePrefabs)
        if (TemplateKind(ref) == type) return &ref;
    return nullptr;
}

// Replaces whatever minigame is current with a new one of the given kind. When the template is
// missing or has no minigame at its root, the old one is already gone and no minigame is current.
void MiniGameSystemManager::StartMiniGame(MiniGameTypes type, int miniGameLevel, bool restarted) {
    // A minigame with its own restart system outlives LevelRestarted; a reload of the level (the
    // game panel's restart) must not leave it running beside the new one.
    if (CurrentMiniGameManager()) {
        CancelPendingTeardown();
        DisposeMiniGame(false, true);
    }
    const engine::TemplateRef* prefab = FindTemplate(type);
    if (!prefab) {
        engine::Log::Error("MiniGameSystemManager: no minigame template of kind {}",
                           ToString(type));
        return;
    }
    engine::GameObject* go = engine::Content::Instantiate(*prefab, transform(), true);
    if (!go) return;
    auto* miniGame = go->GetComponent<MiniGameManager>();
    if (!miniGame) {
        engine::Log::Error("MiniGameSystemManager: the template {} has no minigame at its root",
                           prefab->path);
        engine::DestroyImmediate(go);
        return;
    }
    // Set before subscribing and activating: events raised during activation reach handlers that
    // ask CurrentMiniGameManager for the kind and the restart options.
    S().current = miniGame;
    Subscribe(miniGame);
    miniGame->ActivateMiniGame(miniGameLevel, restarted);
}

void MiniGameSystemManager::Subscribe(MiniGameManager* m) {
    using H = MiniGameSystemManager;
    m->Started.Add(this, &H::OnMiniGameStarted);
    m->FrontMicroGameStarted.Add(this, &H::OnMiniGameFrontMicroGameStarted);
    m->FrontMicroGameFinished.Add(this, &H::OnMiniGameFrontMicroGameFinished);
    m->EndMicroGameStarted.Add(this, &H::OnMiniGameEndMicroGameStarted);
    m->EndMicroGameFinished.Add(this, &H::OnMiniGameEndMicroGameFinished);
    m->RewardedPopupOpening.Add(this, &H::OnMiniGameRewardedPopupOpening);
    m->Scored.Add(this, &H::OnMiniGameScored);
    m->SecondaryScored.Add(this, &H::OnMiniGameSecondaryScored);
    m->InGameKeyCollected.Add(this, &H::OnMiniGameInGameKeyCollected);
    m->Finished.Add(this, &H::OnMiniGameFinished);
    m->RestartedInternally.Add(this, &H::OnMiniGameRestartedInternally);
}

// Kept apart from the other removals because DisposeMiniGame leaves these two connected until
// Teardown has deactivated the minigame.
void MiniGameSystemManager::UnsubscribeEndMicroGame(MiniGameManager* m) {
    m->EndMicroGameStarted.Remove(this, &MiniGameSystemManager::OnMiniGameEndMicroGameStarted);
    m->EndMicroGameFinished.Remove(this, &MiniGameSystemManager::OnMiniGameEndMicroGameFinished);
}

// Falls back to the session's kind, and then to a fixed one, so a relayed event has a kind to
// carry even when no minigame is current.
MiniGameTypes MiniGameSystemManager::LiveType() const {
    if (auto* m = CurrentMiniGameManager()) return m->GameType();
    auto* session = LevelManager::Session();
    return session ? session->MiniGameType() : MiniGameTypes::NotTheFather;
}

void MiniGameSystemManager::OnMiniGameStarted() {
    MiniGameStarted.Raise(LiveType());
    auto* m = CurrentMiniGameManager();
    if (m && m->HideRestartButton()) MiniGameStartedWithHideRestartOption.Raise();
}

void MiniGameSystemManager::OnMiniGameFrontMicroGameStarted() {
    FrontMicroGameStarted.Raise(LiveType());
}

void MiniGameSystemManager::OnMiniGameFrontMicroGameFinished() {
    // Raised before the clock restarts, so a listener that reads the play time here still sees the
    // previous phase's value.
    FrontMicroGameFinished.Raise(LiveType());
    StartPlayClock();
}

void MiniGameSystemManager::OnMiniGameEndMicroGameStarted() {
    EndMicroGameStarted.Raise(LiveType());
}

void MiniGameSystemManager::OnMiniGameEndMicroGameFinished() {
    EndMicroGameFinished.Raise(LiveType());
}

void MiniGameSystemManager::OnMiniGameRewardedPopupOpening() {
    // Stores the time so far without marking it taken, so a later TakePlayTime measures again from
    // the same start. With a start at 10 s, a popup at 25 s stores 15, and a finish at 40 s
    // replaces it with 30.
    if (!_gamePlaySentOnThisGameplay) _gamePlayTime = engine::Time::time() - _gamePlayStartTime;
}

void MiniGameSystemManager::OnMiniGameScored(int amount, const FeedbackList& feedback) {
    MiniGameScored.Raise(amount, feedback);
}

void MiniGameSystemManager::OnMiniGameSecondaryScored(int amount, const FeedbackList& feedback) {
    MiniGameSecondaryScored.Raise(amount, feedback);
}

void MiniGameSystemManager::OnMiniGameInGameKeyCollected(engine::Vector3 screenPosition,
                                                         engine::Quaternion rotation) {
    MiniGameInGameKeyCollected.Raise(screenPosition, rotation);
}

void MiniGameSystemManager::OnMiniGameFinished(bool isSuccessful,
                                               const FinishParameters& parameters) {
    // The time is taken first because the event reads it as its duration. If it was taken earlier
    // in this phase, that value is sent unchanged.
    TakePlayTime();
    SendAnalyticEvent(isSuccessful, parameters);
    DisposeMiniGame(true, isSuccessful);
}

void MiniGameSystemManager::OnMiniGameRestartedInternally() {
    auto* m = CurrentMiniGameManager();
    if (m && m->HasOwnRestartSystem())
        MiniGameRestartedWithHasOwnRestartOption.Raise();
    else
        MiniGameRestartedWithoutOwnRestartOption.Raise();
}

void MiniGameSystemManager::StartPlayClock() {
    _gamePlayTime = 0.f;
    _gamePlaySentOnThisGameplay = false;
    _gamePlayStartTime = engine::Time::time();
}

// The first call in a phase wins. A phase begun at 100 s and finished at 142.5 s stores 42.5, and
// a level restart at 150 s leaves it so until StartPlayClock opens a new phase.
void MiniGameSystemManager::TakePlayTime() {
    if (_gamePlaySentOnThisGameplay) return;
    _gamePlaySentOnThisGameplay = true;
    _gamePlayTime = engine::Time::time() - _gamePlayStartTime;
}

float MiniGameSystemManager::GetGameplayTime(bool reset, bool stopNow) {
    // Stopping comes before the reset mark; the other way round, TakePlayTime would find the phase
    // already taken and measure nothing.
    if (stopNow) TakePlayTime();
    if (reset) _gamePlaySentOnThisGameplay = true;
    return _gamePlayTime;
}

void MiniGameSystemManager::SendAnalyticEvent(bool isSuccessful,
                                              const FinishParameters& parameters) {
    // The event's own values go in first, so a finish parameter with the same key, such as
    // "IsSuccess", is refused by Add and logged instead of replacing one.
    AnalyticParameters table{{"ScreenName", "Game"},
                             {"IsSuccess", isSuccessful},
                             {"m_LevelDuration", _gamePlayTime}};
    if (parameters) {
        for (auto& [key, value] : *parameters)
            if (!table.Add(key, value))
                engine::Log::Error("MiniGameSystemManager: the finish parameter \"{}\" is one of "
                                   "the level event's own and is dropped",
                                   key);
    }
    BC_AnalyticsUtility::SendEventWithParameters(kLevelCompleteEvent, table, true, true);
}

void MiniGameSystemManager::OnLevelRestarted() {
    // Taken before the early return, so the clock also stops for a minigame that handles its own
    // restart and is left running.
    TakePlayTime();
    auto* m = CurrentMiniGameManager();
    if (!m || m->HasOwnRestartSystem()) return;
    // A frozen frame still waiting for a finished minigame must not outlive the restart: the
    // restart tears that minigame down itself, now, and the level goes on.
    CancelPendingTeardown();
    // Not finished means an instant teardown with no MiniGameFinished, so the success argument has
    // no effect here.
    DisposeMiniGame(false, true);
}

void MiniGameSystemManager::OnLevelSessionStarted() {
    // Teardown switched this camera on to show the frozen frame; once the new session starts, the
    // frame must no longer cover the game.
    if (auto* cam = _transitionCamera.get()) cam->gameObject()->SetActive(false);
}

UIManager* MiniGameSystemManager::GameUI() {
    return GameManager::Initialized() ? GameManager::UIManager() : nullptr;
}

// Begins the end of the current minigame. A finished one stays up behind the frozen frame for the
// delay, an unfinished one is torn down before this returns. The handlers come off at once, so a
// second finish during the delay can't send the level event again.
void MiniGameSystemManager::DisposeMiniGame(bool isFinished, bool isSuccesful) {
    MiniGameManager* m = CurrentMiniGameManager();
    if (!m) return;
    using H = MiniGameSystemManager;
    m->Started.Remove(this, &H::OnMiniGameStarted);
    m->FrontMicroGameStarted.Remove(this, &H::OnMiniGameFrontMicroGameStarted);
    m->FrontMicroGameFinished.Remove(this, &H::OnMiniGameFrontMicroGameFinished);
    m->RewardedPopupOpening.Remove(this, &H::OnMiniGameRewardedPopupOpening);
    m->Scored.Remove(this, &H::OnMiniGameScored);
    m->SecondaryScored.Remove(this, &H::OnMiniGameSecondaryScored);
    m->Finished.Remove(this, &H::OnMiniGameFinished);
    m->RestartedInternally.Remove(this, &H::OnMiniGameRestartedInternally);

    // A reference, not a pointer, goes into the callback, because a restart may destroy the
    // minigame before the delay ends.
    engine::Ref<MiniGameManager> target(m);
    Snapshot(m->MiniGameCamera(), !isFinished, [this, target, isFinished, isSuccesful] {
        Teardown(target, isFinished, isSuccesful);
    });
}

// Draws the target camera's view into the frozen frame, then calls onComplete at once or after
// kFrozenFrameSeconds. onComplete runs even with no snapshot camera, so the teardown doesn't
// depend on the picture.
void MiniGameSystemManager::Snapshot(engine::Camera* targetCamera, bool isInstant,
                                     std::function<void()> onComplete) {
    engine::Camera* snap = _snapshotCamera.get();
    if (snap && targetCamera) {
        engine::Transform* st = snap->transform();
        engine::Transform* tt = targetCamera->transform();
        st->set_position(tt->position());
        st->set_rotation(tt->rotation());
        snap->clearFlags = targetCamera->clearFlags;
        snap->backgroundColor = targetCamera->backgroundColor;
        const int uiLayer = engine::LayerMask::NameToLayer("UI");
        // Leaves the UI layer out of the picture. With the UI on layer 5, a mask of 39 becomes 39
        // & ~32 = 7. A negative layer means there is none by that name, and shifting by it would
        // be undefined.
        snap->cullingMask = uiLayer >= 0 ? targetCamera->cullingMask & ~(1 << uiLayer)
                                         : targetCamera->cullingMask;
        snap->orthographic = targetCamera->orthographic;
        snap->orthographicSize = targetCamera->orthographicSize;
        snap->fieldOfView = targetCamera->fieldOfView;
    }
    if (snap) {
        snap->set_enabled(true);
        // Rendered by hand so the texture holds the view before onComplete can remove the
        // minigame, even in the instant case where the camera goes off again right after.
        snap->Render();
    }
    if (isInstant) {
        if (snap) snap->set_enabled(false);
        if (onComplete) onComplete();
        return;
    }
    engine::Ref<engine::Camera> snapRef(snap);
    // The tween's id is known only once DelayedCall has returned, after the callback was built, so
    // the callback reads it through this shared value.
    auto id = std::make_shared<uint64_t>(0);
    auto& call = engine::Tween::DelayedCall(
        gameObject(), kFrozenFrameSeconds, [this, id, snapRef, onComplete = std::move(onComplete)] {
            // Clears the id only if it is still this delay's own; a newer snapshot may have stored
            // its id meanwhile and must stay cancellable.
            if (_pendingSnapshot == *id) _pendingSnapshot.reset();
            if (auto* cam = snapRef.get()) cam->set_enabled(false);
            if (onComplete) onComplete();
        });
    *id = call.uniqueId();
    _pendingSnapshot = *id;
}

// Stops the wait but doesn't tear the minigame down; callers that need that dispose of it
// themselves next. The callback would have cleared the id and switched the camera off, so both are
// done here instead.
void MiniGameSystemManager::CancelPendingTeardown() {
    if (!_pendingSnapshot) return;
    engine::Tween::Cancel(*_pendingSnapshot, false);
    _pendingSnapshot.reset();
    if (auto* cam = _snapshotCamera.get()) cam->set_enabled(false);
}

void MiniGameSystemManager::Teardown(const engine::Ref<MiniGameManager>& miniGame,
                                     bool isFinished, bool isSuccesful) {
    MiniGameManager* m = miniGame.get();
    // Gone already (a restart destroyed it first): nothing of this teardown is left to do.
    if (!m || m->gameObject()->IsBeingDestroyed()) return;
    // Settled before anything is changed, since it decides at the end whether this teardown may
    // clear the current minigame and report a finish.
    const bool live = m == CurrentMiniGameManager();

    // On before the minigame is deactivated, so the frozen frame is already showing when the
    // minigame's own view goes away.
    if (auto* cam = _transitionCamera.get()) cam->gameObject()->SetActive(true);
    // A minigame that is no longer the live one speaks for no level any more.
    if (!live) UnsubscribeEndMicroGame(m);
    // The end micro-game handlers of a live minigame are still connected here, so events it raises
    // while deactivating are passed on with the right kind; they come off straight after.
    m->DeActivateMiniGame();
    UnsubscribeEndMicroGame(m);
    RestoreRenderSettings();

    // Read before the object is destroyed, because the events below need both values after that.
    const MiniGameTypes kind = m->GameType();
    const bool hideRestart = m->HideRestartButton();
    engine::Destroy(m->gameObject());
    if (!live) return;
    // Cleared before the finish is raised, so a listener that starts the next minigame from it
    // finds none current and doesn't dispose of this one again.
    S().current = nullptr;
    if (isFinished) {
        MiniGameFinished.Raise(kind, MiniGameResult{isSuccesful, false});
        if (hideRestart) MiniGameFinishedWithHideRestartOption.Raise();
    }
}

// Puts back the captured skybox, sun and fog. The sun's object is activated first, so the restored
// sun shines even if it was switched off in the meantime. The environment update comes last, when
// the new skybox is in place.
void MiniGameSystemManager::RestoreRenderSettings() {
    engine::RenderSettings::set_skybox(DRS::Skybox);
    if (auto* sun = DRS::Sun.get()) sun->gameObject()->SetActive(true);
    engine::RenderSettings::set_sun(DRS::Sun.get());
    DRS::RestoreFog();
    engine::DynamicGI::UpdateEnvironment();
}

void MiniGameSystemManager::OpenLightAndShadowSettingsOverridedPrefab(
    const ILightAndShadowSettingsOverridable* o) {
    if (!o) return;
    using engine::RenderSettings;
    DRS::ApplyOverride(*o, DRS::SameSun::StaysOn);
    if (o->UseFog()) {
        RenderSettings::set_fog(true);
        RenderSettings::set_fogMode(o->FogMode());
        RenderSettings::set_fogColor(o->FogColor());
        RenderSettings::set_fogStartDistance(o->FogStart());
        RenderSettings::set_fogEndDistance(o->FogEnd());
        RenderSettings::set_fogDensity(o->FogStrength());
    } else {
        // A setting without fog of its own gets the main scene's fog, not whatever an earlier
        // override left behind.
        DRS::RestoreFog();
    }
    engine::DynamicGI::UpdateEnvironment();
}

// Clears the screen for the chest room and switches to its lighting. The overlays closed here are
// remembered for OnReturnToMinigame; without a game UI the list stays empty.
void MiniGameSystemManager::OnOpenLighttAndShadowSettingsOverridable(
    ILightAndShadowSettingsOverridable* overrideable) {
    _toBeClosedOverlaysList.clear();
    UIManager* ui = GameUI();
    if (ui) {
        for (OverlayTypes type :
             {OverlayTypes::TutorialHandOverlayUI, OverlayTypes::MiniGameDescriptionOverlayUI,
              OverlayTypes::KeySlotsRect3DOverlayUI, OverlayTypes::Floating3DRewardedKeyOverlayUI})
            if (ui->IsOverlayOpen(type)) _toBeClosedOverlaysList.push_back(type);
        // Closing waits until all four have been checked, so closing one can't keep another off
        // the list.
        for (OverlayTypes type : _toBeClosedOverlaysList) ui->CloseOverlay(type);
    }
    OpenLightAndShadowSettingsOverridedPrefab(overrideable);
}

// Reopens just what the chest room closed, in the same order. The floating key goes through its
// manager instead of OpenOverlay, and the description and tutorial hand are also restarted after
// reopening.
void MiniGameSystemManager::OnReturnToMinigame() {
    UIManager* ui = GameUI();
    for (OverlayTypes type : _toBeClosedOverlaysList) {
        if (type == OverlayTypes::Floating3DRewardedKeyOverlayUI) {
            if (auto* keys = RewardedKeysManager::Instance()) keys->ReopenKeyLayer();
            continue;
        }
        if (ui) ui->OpenOverlay(type);
        if (type == OverlayTypes::MiniGameDescriptionOverlayUI)
            UI::Overlays::MiniGameDescriptionOverlayUI::RestartDescription();
        else if (type == OverlayTypes::TutorialHandOverlayUI)
            TutorialManager::RestartTutorialHand();
    }
    // Emptied so that another close without a new opening reopens nothing.
    _toBeClosedOverlaysList.clear();
    // The chest room's lighting is still in force at this point, so the current minigame's
    // settings are applied again.
    if (auto* m = CurrentMiniGameManager()) OpenLightAndShadowSettingsOverridedPrefab(m);
}

}  // namespace Managers
