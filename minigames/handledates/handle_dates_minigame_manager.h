#pragma once
// HandleDates: the player walks a playboy with a floating d-pad to every meet area of the level
// and wins each date by picking the right answers; a wrong one earns a slap and loses the level
// into the second-chance popup. The level is one of the authored templates, by the minigame
// level index (wrapping around). With the flower rewarded the flower's button asks for the
// "HandleDatesRV" ad, whose result this manager passes to the dialogue panel.
#include <vector>

#include "core/levels/mini_game_manager.h"
#include "engine/content/reflect.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"

namespace GameMechBehaviours::MiniGames {

class HandleDatesChatInteractionController;
class HandleDatesInputManager;
class HandleDatesLevelManager;

class HandleDatesMinigameManager : public MiniGameManager {
    ENGINE_COMPONENT(HandleDatesMinigameManager)
public:
    static constexpr const char* kFlowerPlacement = "HandleDatesRV";
    static constexpr float kDanceSeconds = 1.7f;
    static constexpr float kFinishDelay = 1.7f;

    HandleDatesMinigameManager();

    engine::Camera* MiniGameCamera() const override { return _camera.get(); }
    engine::Canvas* MiniGameCanvas() const override { return _canvas.get(); }
    bool HideRestartButton() const override { return true; }
    bool HasOwnKeyCollectionImplementation() const override { return false; }
    bool HasOwnRestartSystem() const override { return false; }

    void OnRewardedAdWatched(const std::string& unitid, const std::string& from,
                             AdResult result) override;
    void OnRewardedPressed() override;

    void Finish(bool isSuccess);

    HandleDatesLevelManager* CurrentLevel() const;
    HandleDatesChatInteractionController* Chat() const;
    HandleDatesInputManager* InputManager() const;
    bool Failed() const { return _failed; }

    void Reflect(engine::Fields& f) override;
    ~HandleDatesMinigameManager() override;

protected:
    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    void OnJustAfterMiniGameActivated() override;
    void OnJustBeforeMiniGameDeActivated() override {}
    void OnJustAfterMiniGameDeActivated() override {}

private:
    void SubscribeFlowerAd(bool on);

    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<HandleDatesInputManager> _inputManager;
    std::vector<engine::TemplateRef> _levelPrefabs;
    engine::Ref<HandleDatesChatInteractionController> _chatInteractionController;
    engine::Ref<HandleDatesLevelManager> _currentLevel;
    bool _failed = false;
    bool _flowerAdSubscribed = false;
    bool _adWatchedSubscribed = false;
};

}  // namespace GameMechBehaviours::MiniGames
