#pragma once
// The component that starts the program, in the boot scene beside the services' root.
//
// Created: starts the country lookup (its requests hosted here) and attribution, then after one
// frame starts the root's services and remote configuration. The first completion of the
// start-up fetch (success, failure or deadline alike) loads the main scene; later completions
// (fetches after a long pause) do not. The game's first minigame start is then reported once
// through MainSceneLoaded. The game is found only by names in the game type registry
// ("Managers.MiniGameSystemManager" and its static event "MiniGameStarted"); without a
// minigame host, a start tracker made in the main scene reports the main scene's first frame
// instead.
//
// A boot scene without a services root can't start the services: that is logged as an error
// and the main scene is loaded all the same, so the game still runs.
#include <functional>
#include <string>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/routine/routine.h"

namespace engine {
class Scene;
}

class BramblecastInitializer : public engine::Script {
    ENGINE_COMPONENT(BramblecastInitializer)
public:
    static constexpr const char* kMiniGameSystemType = "Managers.MiniGameSystemManager";
    static constexpr const char* kLevelManagerType = "Managers.LevelManager";
    static constexpr const char* kSessionDataType = "Managers.LevelManager+SessionData";

    // A handler added after the first minigame start runs at once and is not kept (empty token).
    static engine::EventToken AddMainSceneLoaded(std::function<void()> handler,
                                                 const void* owner = nullptr);
    static bool RemoveMainSceneLoaded(engine::EventToken token);
    static bool IsMainSceneLoaded();

    // The one-frame wait, then `onComplete`.
    void RequestATT(std::function<void()> onComplete);
    void RegisterAppAttribution();

    void RCManagerOnFetchingCompleted(bool success);
    void OnSceneLoaded(engine::Scene* scene);
    void OnLoadedWithMGSystem();
    void OnLoadedWithOldMGSystem();

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void OnDestroy() override;

    const std::string& mainSceneName() const { return _mainSceneName; }

private:
    engine::Routine OneFrameWait(std::function<void()> onComplete);
    void ContinueStartUp();
    static void ReportMainSceneLoaded();

    std::string _mainSceneName = "main";
    bool _miniGameSystemType = false;
    bool _levelManagerType = false;
    bool _isOldMGSystem = false;
    // The game event attached to, to detach from it.
    std::string eventType_;
    std::string eventName_;
    engine::EventToken eventToken_;
    engine::EventToken sceneLoadedToken_;
    bool fetchSubscribed_ = false;
};

// Placed on boot-scene objects: removes its object one physics step after the game's first
// minigame start. One made after that start goes one physics step after it is made.
class DestroyAfterMainSceneLoad : public engine::Script {
    ENGINE_COMPONENT(DestroyAfterMainSceneLoad)
public:
    void Awake() override;
    void Start() override;

private:
    engine::Routine DestroyAfterPhysicsStep();
};
