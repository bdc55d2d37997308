#pragma once
// MoneySlap (the kind SlapKing): the wronged partner beats a door open and fights the cheater
// found behind it. The fight itself is the characters controller's; the minigame wires it to
// the taps and shows the tutorial hand for the door and for the fight.
#include "core/game/easy_tutorial_handler.h"
#include "core/levels/mini_game_manager.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "minigames/moneyslap/characters_controller.h"
#include "minigames/moneyslap/money_slap_input_field.h"

namespace GameMechBehaviours::MiniGames {

class MoneySlapMinigame : public MiniGameManager {
    ENGINE_COMPONENT(MoneySlapMinigame)
public:
    MoneySlapMinigame();

    engine::Camera* MiniGameCamera() const override { return _camera.get(); }
    engine::Canvas* MiniGameCanvas() const override { return _canvas.get(); }
    bool HideRestartButton() const override { return true; }
    bool HasOwnKeyCollectionImplementation() const override { return false; }
    bool HasOwnRestartSystem() const override { return false; }

    MoneySlap::CharactersController* charController() const { return _charController.get(); }
    MoneySlap::InputField* inputField() const { return _inputField.get(); }

    void Reflect(engine::Fields& f) override;

protected:
    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    void OnJustAfterMiniGameActivated() override;
    void OnJustBeforeMiniGameDeActivated() override;
    void OnJustAfterMiniGameDeActivated() override {}

private:
    void _charController_Phase1Started();
    void _charController_Phase2Started();
    void _charController_GameFinished();
    void _inputField_PointerClick();

    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<Tutorial::EasyTutorialHandler> _easyTutorialHandler;
    engine::Ref<MoneySlap::CharactersController> _charController;
    engine::Ref<MoneySlap::InputField> _inputField;
};

}  // namespace GameMechBehaviours::MiniGames
