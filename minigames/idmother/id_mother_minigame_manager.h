#pragma once
// IDMother: pairs of women come up to a desk side by side, and the player picks which of each
// pair is the child's real mother. Every right pick calls the next pair, the first wrong one
// loses the level, and picking right for all of them wins it. The pairs and their clipboards
// come from the level templates.
#include <vector>

#include "core/levels/mini_game_manager.h"
#include "engine/content/reflect.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "minigames/idmother/id_mother_stamp_manager.h"
#include "minigames/idmother/mother_candidate_behaviour.h"

namespace GameMechBehaviours::MiniGames {

// The root of an IDMother level template.
class IDMotherLevelManager : public engine::Script {
    ENGINE_COMPONENT(IDMotherLevelManager)
public:
    std::vector<DoubleMothers> MotherCandidates;

    void OnInitialize(IDMotherStampManager* stampManager);
    void Reflect(engine::Fields& f) override;
};

class IDMotherMinigameManager : public MiniGameManager {
    ENGINE_COMPONENT(IDMotherMinigameManager)
public:
    static constexpr float kWinFinishDelay = 1.f;
    static constexpr float kFailPopupDelay = 2.f;

    IDMotherMinigameManager() { _gameType = MiniGameTypes::IDMother; }

    // The manager activated last.
    static IDMotherMinigameManager* Instance();

    engine::Camera* MiniGameCamera() const override { return _camera.get(); }
    engine::Canvas* MiniGameCanvas() const override { return _canvas.get(); }
    bool HideRestartButton() const override { return true; }
    bool HasOwnKeyCollectionImplementation() const override { return false; }
    bool HasOwnRestartSystem() const override { return false; }

    void Finish(bool isFail);

    IDMotherLevelManager* CurrentLevel() const { return _currentLevel.get(); }
    IDMotherStampManager* Stamps() const { return _stampManager.get(); }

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
    engine::Ref<IDMotherStampManager> _stampManager;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<IDMotherLevelManager> _currentLevel;
    int _levelIndex = 0;
};

}  // namespace GameMechBehaviours::MiniGames
