#pragma once
// SugarDaddyExperience: a money gun sprays banknotes at things on sale until every one of them
// is bought; the round then plays its exit and is won 6 s after the last purchase. It has no
// levels of its own (the level index is not used) and no way to lose.
#include "core/levels/mini_game_manager.h"
#include "engine/anim/animator.h"
#include "engine/content/reflect.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "minigames/sugardaddyexperience/money_gun_controller.h"
#include "minigames/sugardaddyexperience/upgradable_object_manager.h"

namespace GameMechBehaviours::MiniGames {

class MoneyGunMinigameManager : public MiniGameManager {
    ENGINE_COMPONENT(MoneyGunMinigameManager)
public:
    static constexpr float kWinFinishDelay = 6.f;
    static constexpr float kOutroDelay = 0.5f;
    static constexpr float kDisposeDelay = 2.f;
    static constexpr float kCameraResetDelay = 1.5f;

    MoneyGunMinigameManager() { _gameType = MiniGameTypes::SugarDaddy; }

    // The manager activated last; null once it is gone.
    static MoneyGunMinigameManager* Instance();

    engine::Camera* MiniGameCamera() const override { return _camera.get(); }
    engine::Canvas* MiniGameCanvas() const override { return _canvas.get(); }
    bool HideRestartButton() const override { return true; }
    bool HasOwnKeyCollectionImplementation() const override { return false; }
    bool HasOwnRestartSystem() const override { return false; }

    void FinishGame();
    void Score() {}

    MoneyGunController* controller() const { return _controller.get(); }
    UpgradableObjectManager* upgradableObjectManager() const {
        return _upgradableObjectManager.get();
    }
    engine::Animator* animator() const { return _animator.get(); }

    static void RegisterOperations(engine::Operations<MoneyGunMinigameManager>& ops);
    void Reflect(engine::Fields& f) override;

    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::Camera> _camera;

protected:
    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    void OnJustAfterMiniGameActivated() override {}
    void OnJustBeforeMiniGameDeActivated() override;
    void OnJustAfterMiniGameDeActivated() override {}

private:
    engine::Ref<UpgradableObjectManager> _upgradableObjectManager;
    engine::Ref<MoneyGunController> _controller;
    engine::Ref<engine::Animator> _animator;
};

}  // namespace GameMechBehaviours::MiniGames
