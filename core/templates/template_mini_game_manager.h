#pragma once
// The least a new minigame or micro-game has to implement, and the runner that plays a
// minigame scene on its own, without the main scene around it.
#include "core/levels/level_ids.h"
#include "core/levels/micro_game_manager.h"
#include "core/levels/mini_game_manager.h"
#include "core/levels/mini_game_types.h"

namespace GameMechBehaviours::MiniGames::Template {

class TemplateMiniGameManager : public MiniGameManager {
    ENGINE_COMPONENT(TemplateMiniGameManager)
public:
    engine::Camera* MiniGameCamera() const override;
    engine::Canvas* MiniGameCanvas() const override;
    bool HideRestartButton() const override { return false; }
    bool HasOwnKeyCollectionImplementation() const override { return false; }
    bool HasOwnRestartSystem() const override { return false; }

    void Reflect(engine::Fields& f) override;

protected:
    void OnJustBeforeMiniGameActivated(int) override {}
    void OnJustAfterMiniGameActivated() override {}
    void OnJustBeforeMiniGameDeActivated() override {}
    void OnJustAfterMiniGameDeActivated() override {}

private:
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Canvas> _canvas;
};

class MicroGameTemplate : public MicroGameManager {
    ENGINE_COMPONENT(MicroGameTemplate)
protected:
    void OnJustBeforeMicroGameActivated() override {}
    void OnJustAfterMicroGameActivated() override {}
    void OnJustBeforeMicroGameDeActivated() override {}
    void OnJustAfterMicroGameDeActivated() override {}
    void HandleRewardedButtonEvent() override {}
    void HandleNoThanksButtonEvent() override {}
    void SetButtonsActive() override {}
    void SetButtonsDeactive() override {}
};

// Plays the scene's minigame at the authored level as soon as the scene is built. Without the
// game manager the minigame skips its micro-games.
class Manipulator : public engine::Script {
    ENGINE_COMPONENT(Manipulator)
public:
    static constexpr const char* kMissingSunError =
        "Your mini game prefab doesn't have a default lightning. I'm adding one only on runtime so "
        "that Game scene will match this one.";

    void Awake() override;
    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<MiniGameManager> _manager;
    int _miniGameLevelIndex = 0;
};

// Authoring aid: its values name a level to look at in the editor; it does nothing at run time.
class CreativeSceneManipulator : public engine::Script {
    ENGINE_COMPONENT(CreativeSceneManipulator)
public:
    void Awake() override {}
    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<MiniGameManager> _manager;
    bool _useLevelID = true;
    LevelIDs _targetLevel = LevelIDs::Aa;
    MiniGameTypes _gameType = MiniGameTypes::NotTheFather;
    int _miniGameIndex = 0;
};

}  // namespace GameMechBehaviours::MiniGames::Template
