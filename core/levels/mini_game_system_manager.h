#pragma once
// The minigame host: it builds each level's minigame and relays the minigame's events as the
// static events below, which the level manager turns into level events. Building, lighting and
// the frozen-frame teardown arrive with the minigame base class; until then StartMiniGame is
// where a host (or a test's stand-in) plugs in.
#include <any>
#include <array>
#include <vector>

#include "core/levels/feedback_type.h"
#include "core/levels/mini_game_types.h"
#include "core/levels/mini_games_prefab_list.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/math.h"

namespace Managers {

// A finished minigame's result: success, then false.
using MiniGameResult = std::array<bool, 2>;

class MiniGameSystemManager : public engine::Script {
    ENGINE_COMPONENT(MiniGameSystemManager)
public:
    static engine::Event<MiniGameTypes> FrontMicroGameStarted;
    static engine::Event<MiniGameTypes> FrontMicroGameFinished;
    static engine::Event<MiniGameTypes> EndMicroGameStarted;
    static engine::Event<MiniGameTypes> EndMicroGameFinished;
    static engine::Event<MiniGameTypes> MiniGameStarted;
    // (kind, MiniGameResult)
    static engine::Event<MiniGameTypes, const std::any&> MiniGameFinished;
    static engine::Event<> MiniGameStartedWithHideRestartOption;
    static engine::Event<> MiniGameFinishedWithHideRestartOption;
    static engine::Event<> MiniGameRestartedWithoutOwnRestartOption;
    static engine::Event<> MiniGameRestartedWithHasOwnRestartOption;
    static engine::Event<int, const FeedbackList&> MiniGameScored;
    static engine::Event<int, const FeedbackList&> MiniGameSecondaryScored;
    // (screen position, rotation)
    static engine::Event<engine::Vector3, engine::Quaternion> MiniGameInGameKeyCollected;

    static MiniGameSystemManager* Instance();

    virtual void Initialize(const MiniGamesPrefabList& list);
    virtual void StartMiniGame(MiniGameTypes type, int miniGameLevel, bool restarted);

    void OnLevelDataLoaded(bool restarted);
    virtual void OnLevelRestarted();
    virtual void OnLevelSessionStarted();

    // Play time of the current play phase. The first taking (stopNow) freezes it for the rest of
    // the phase; reset marks it taken without measuring.
    float GetGameplayTime(bool reset, bool stopNow);

protected:
    // A play phase begins (the minigame's front micro-game is over, or there was none).
    void StartPlayClock();
    // Takes the play time unless it was taken already in this phase.
    void TakePlayTime();

    std::vector<engine::TemplateRef> _miniGamePrefabs;
    float _gamePlayTime = 0.f;
    float _gamePlayStartTime = 0.f;
    bool _gamePlaySentOnThisGameplay = false;
};

}  // namespace Managers
