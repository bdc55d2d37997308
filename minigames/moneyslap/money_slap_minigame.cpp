/*
 * Ties the characters controller, the tap surface and the tutorial hand together for one
 * activation. Before activation it prepares the door and subscribes to the events; after it, the
 * controller is started; before deactivation the controller is disposed and the subscriptions are
 * undone. Each phase start shows a hand, and a tap or the end of the fight dismisses it.
 */
#include "minigames/moneyslap/money_slap_minigame.h"

#include "engine/content/reflect.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(MoneySlapMinigame);

MoneySlapMinigame::MoneySlapMinigame() {
    _gameType = MiniGameTypes::SlapKing;
}

void MoneySlapMinigame::Reflect(engine::Fields& f) {
    MiniGameManager::Reflect(f);
    f.Field("_camera", _camera);
    f.Field("_canvas", _canvas);
    f.Field("_easyTutorialHandler", _easyTutorialHandler);
    f.Field("_charController", _charController);
    f.Field("_inputField", _inputField);
}

void MoneySlapMinigame::OnJustBeforeMiniGameActivated(int) {
    if (auto* c = _charController.get()) {
        c->SetDoor();
        // Subscribed before Initialize runs, so no phase event raised from there on is missed.
        c->Phase1Started.Add(this, &MoneySlapMinigame::_charController_Phase1Started);
        c->Phase2Started.Add(this, &MoneySlapMinigame::_charController_Phase2Started);
        c->GameFinished.Add(this, &MoneySlapMinigame::_charController_GameFinished);
    }
    if (auto* input = _inputField.get())
        input->PointerClick.Add(this, &MoneySlapMinigame::_inputField_PointerClick);
}

void MoneySlapMinigame::OnJustAfterMiniGameActivated() {
    if (auto* c = _charController.get()) c->Initialize(this, _inputField.get());
}

void MoneySlapMinigame::OnJustBeforeMiniGameDeActivated() {
    if (auto* c = _charController.get()) {
        c->Dispose();
        // Each Add above needs its Remove here, or a second activation would run the handlers
        // twice.
        c->Phase1Started.Remove(this, &MoneySlapMinigame::_charController_Phase1Started);
        c->Phase2Started.Remove(this, &MoneySlapMinigame::_charController_Phase2Started);
        c->GameFinished.Remove(this, &MoneySlapMinigame::_charController_GameFinished);
    }
    if (auto* input = _inputField.get())
        input->PointerClick.Remove(this, &MoneySlapMinigame::_inputField_PointerClick);
}

void MoneySlapMinigame::_charController_Phase1Started() {
    // Entry 0 is the door's hand, entry 1 the fight's.
    if (auto* tutorial = _easyTutorialHandler.get()) tutorial->ShowTutorial(0, 0.f);
}

void MoneySlapMinigame::_charController_Phase2Started() {
    if (auto* tutorial = _easyTutorialHandler.get()) tutorial->ShowTutorial(1, 0.f);
}

void MoneySlapMinigame::_charController_GameFinished() {
    if (auto* tutorial = _easyTutorialHandler.get()) tutorial->Finish();
}

// Only dismisses the hand; the controller is given the input field itself in Initialize.
void MoneySlapMinigame::_inputField_PointerClick() {
    if (auto* tutorial = _easyTutorialHandler.get()) tutorial->Finish();
}

}  // namespace GameMechBehaviours::MiniGames
