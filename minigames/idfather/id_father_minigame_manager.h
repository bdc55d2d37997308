#pragma once
// IDFather: men walk up to a desk one by one and the player stamps each as the real father or a
// fake. Every right stamp calls the next man, the first wrong one loses the level, and stamping
// them all right wins it. The men and their clipboards come from the level templates.
#include <vector>

#include "core/levels/mini_game_manager.h"
#include "engine/content/reflect.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace GameMechBehaviours::MiniGames {

class FatherCandidateBehaviour;
class StampManager;
class WrongItemHandler;

// The root of an IDFather level template.
class IDFatherLevelManager : public engine::Script {
    ENGINE_COMPONENT(IDFatherLevelManager)
public:
    std::vector<engine::Ref<FatherCandidateBehaviour>> FatherCandidates;
    engine::Ref<GameMechBehaviours::MiniGames::WrongItemHandler> WrongItemHandler;

    void OnInitialize(StampManager* stampManager);
    void Reflect(engine::Fields& f) override;
};

class IDFatherMinigameManager : public MiniGameManager {
    ENGINE_COMPONENT(IDFatherMinigameManager)
public:
    static constexpr float kWinFinishDelay = 1.f;
    static constexpr float kFailPopupDelay = 2.f;

    // The manager activated last.
    static IDFatherMinigameManager* Instance();

    engine::Camera* MiniGameCamera() const override { return _camera.get(); }
    engine::Canvas* MiniGameCanvas() const override { return _canvas.get(); }
    bool HideRestartButton() const override { return true; }
    bool HasOwnKeyCollectionImplementation() const override { return false; }
    bool HasOwnRestartSystem() const override { return false; }

    void Finish(bool isFail);

    IDFatherLevelManager* CurrentLevel() const { return _currentLevel.get(); }
    StampManager* Stamps() const { return _stampManager.get(); }
    int LevelIndex() const { return _levelIndex; }

    void Reflect(engine::Fields& f) override;

protected:
    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    void OnJustAfterMiniGameActivated() override;
    void OnJustBeforeMiniGameDeActivated() override {}
    void OnJustAfterMiniGameDeActivated() override {}
    void HandleRewardedObject(bool) override {}

private:
    std::vector<engine::TemplateRef> _levels;
    std::vector<engine::TemplateRef> _rewardedLevels;
    engine::Ref<StampManager> _stampManager;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<IDFatherLevelManager> _currentLevel;
    int _levelIndex = 0;
};

}  // namespace GameMechBehaviours::MiniGames
