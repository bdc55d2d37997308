#pragma once
// The minigame host. It builds each level's minigame from the first template of the level's
// kind, relays the minigame's instance events as the class-wide events below (the level manager
// turns them into level events), swaps the scene's lighting for the minigame's and back, sends
// the level's "GD_LevelComplete", and tears the minigame down behind a frozen last frame: a
// snapshot camera renders the minigame's view into a texture that a transition camera shows
// until the next level starts.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/levels/feedback_type.h"
#include "core/levels/mini_game_manager.h"
#include "core/levels/mini_game_result.h"
#include "core/levels/mini_game_types.h"
#include "core/levels/mini_games_prefab_list.h"
#include "core/levels/render_settings_defaults.h"
#include "core/ui/ui_types.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/math.h"
#include "engine/render/material.h"
#include "engine/render/render_settings.h"

namespace engine {
class Camera;
class Light;
class RawImage;
class RenderTexture;
}  // namespace engine

namespace Managers {

class UIManager;

class MiniGameSystemManager : public engine::Script {
    ENGINE_COMPONENT(MiniGameSystemManager)
public:
    // The game holds one; a second copy in content is an error and left out.
    static constexpr bool kUnique = true;
    using MiniGameManager = GameMechBehaviours::MiniGames::MiniGameManager;
    using ILightAndShadowSettingsOverridable =
        GameMechBehaviours::Interfaces::ILightAndShadowSettingsOverridable;

    static constexpr float kFrozenFrameSeconds = 0.5f;
    static constexpr const char* kLevelCompleteEvent = "GD_LevelComplete";

    // The main scene's render settings as they were at initialisation; every restore goes back
    // to these.
    struct DefaultRenderSettings : RenderSettingsDefaults<MiniGameSystemManager> {};

    static engine::Event<MiniGameTypes> FrontMicroGameStarted;
    static engine::Event<MiniGameTypes> FrontMicroGameFinished;
    static engine::Event<MiniGameTypes> EndMicroGameStarted;
    static engine::Event<MiniGameTypes> EndMicroGameFinished;
    static engine::Event<MiniGameTypes> MiniGameStarted;
    static engine::Event<MiniGameTypes, const MiniGameResult&> MiniGameFinished;
    static engine::Event<> MiniGameStartedWithHideRestartOption;
    static engine::Event<> MiniGameFinishedWithHideRestartOption;
    static engine::Event<> MiniGameRestartedWithoutOwnRestartOption;
    static engine::Event<> MiniGameRestartedWithHasOwnRestartOption;
    static engine::Event<int, const FeedbackList&> MiniGameScored;
    static engine::Event<int, const FeedbackList&> MiniGameSecondaryScored;
    // (screen position, rotation)
    static engine::Event<engine::Vector3, engine::Quaternion> MiniGameInGameKeyCollected;

    static MiniGameSystemManager* Instance();
    // The live minigame, from its creation to its destruction; null between two.
    static MiniGameManager* CurrentMiniGameManager();

    virtual void Initialize(const MiniGamesPrefabList& list);
    virtual void StartMiniGame(MiniGameTypes type, int miniGameLevel, bool restarted);

    void OnLevelDataLoaded(bool restarted);
    virtual void OnLevelRestarted();
    virtual void OnLevelSessionStarted();

    // Play time of the current play phase. The first taking (stopNow) freezes it for the rest of
    // the phase; reset marks it taken without measuring.
    float GetGameplayTime(bool reset, bool stopNow);

    void DisposeMiniGame(bool isFinished, bool isSuccesful);
    void Snapshot(engine::Camera* targetCamera, bool isInstant, std::function<void()> onComplete);
    void SendAnalyticEvent(bool isSuccessful, const GameMechBehaviours::MiniGames::FinishParameters&
                                                  parameters);

    static void OpenLightAndShadowSettingsOverridedPrefab(
        const ILightAndShadowSettingsOverridable* settingOverridable);

    // The chest room opens over the minigame, and closes again.
    void OnOpenLighttAndShadowSettingsOverridable(ILightAndShadowSettingsOverridable* overrideable);
    void OnReturnToMinigame();

    engine::Camera* TransitionCamera() const;
    engine::Camera* SnapshotCamera() const;
    engine::RenderTexture* FrozenFrame() const { return _renderTexture.get(); }
    const std::vector<OverlayTypes>& ToBeClosedOverlays() const { return _toBeClosedOverlaysList; }
    // A frozen-frame teardown is waiting for its 0.5 s.
    bool HasPendingTeardown() const { return _pendingSnapshot.has_value(); }

    void Reflect(engine::Fields& f) override;
    void OnDestroy() override;

protected:
    // A play phase begins (the minigame's front micro-game is over, or there was none).
    void StartPlayClock();
    // Takes the play time unless it was taken already in this phase.
    void TakePlayTime();

    std::vector<engine::TemplateRef> _miniGamePrefabs;
    float _gamePlayTime = 0.f;
    float _gamePlayStartTime = 0.f;
    bool _gamePlaySentOnThisGameplay = false;

private:
    // The first template of the kind, in list order.
    const engine::TemplateRef* FindTemplate(MiniGameTypes type);
    // The GameType of the minigame at the template's root once loaded (none when its root has no
    // minigame or it can't load); each template is loaded for it once.
    std::optional<MiniGameTypes> TemplateKind(const engine::TemplateRef& ref);
    void Subscribe(MiniGameManager* miniGame);
    void UnsubscribeEndMicroGame(MiniGameManager* miniGame);
    // The end of one particular minigame; a minigame that is no longer the live one (or is gone)
    // never ends the level.
    void Teardown(const engine::Ref<MiniGameManager>& miniGame, bool isFinished,
                  bool isSuccesful);
    void CancelPendingTeardown();
    static void RestoreRenderSettings();
    static UIManager* GameUI();
    MiniGameTypes LiveType() const;

    void OnMiniGameStarted();
    void OnMiniGameFrontMicroGameStarted();
    void OnMiniGameFrontMicroGameFinished();
    void OnMiniGameEndMicroGameStarted();
    void OnMiniGameEndMicroGameFinished();
    void OnMiniGameRewardedPopupOpening();
    void OnMiniGameScored(int amount, const FeedbackList& feedback);
    void OnMiniGameSecondaryScored(int amount, const FeedbackList& feedback);
    void OnMiniGameInGameKeyCollected(engine::Vector3 screenPosition, engine::Quaternion rotation);
    void OnMiniGameFinished(bool isSuccessful,
                            const GameMechBehaviours::MiniGames::FinishParameters& parameters);
    void OnMiniGameRestartedInternally();

    engine::Ref<engine::Camera> _transitionCamera;
    engine::Ref<engine::Camera> _snapshotCamera;
    engine::Ref<engine::RawImage> _backgroundImage;
    std::shared_ptr<engine::RenderTexture> _renderTexture;
    std::vector<OverlayTypes> _toBeClosedOverlaysList;
    // The frozen-frame delay under way, by its tween id.
    std::optional<uint64_t> _pendingSnapshot;
    std::unordered_map<std::string, std::optional<MiniGameTypes>> _templateKinds;
};

}  // namespace Managers
