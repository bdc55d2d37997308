/*
 * Runs one attempt from building the level to reporting the result. The hook before activation
 * creates the level and takes its climber, rig and camera; the hook after it starts the opening
 * animation, whose end event initializes the climber and subscribes to him. Death and victory come
 * back through his events, and the rig is detached before its closing move. The handlers check the
 * climber and the rig before using them, since a level that could not be built leaves both empty.
 */
#include "minigames/ropedrop/rope_drop_minigame_manager.h"

#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "minigames/ropedrop/rope_drop_camera.h"
#include "minigames/ropedrop/rope_drop_character.h"
#include "minigames/ropedrop/rope_drop_input.h"
#include "minigames/ropedrop/rope_drop_level_data.h"
#include "minigames/ropedrop/rope_drop_rope_holders.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(RopeDropMinigameManager);

void RopeDropMinigameManager::Reflect(engine::Fields& f) {
    // The base class binds its own fields, so it has to be called as well.
    MiniGameManager::Reflect(f);
    f.Field("_camera", _camera);
    f.Field("_canvas", _canvas);
    f.Field("_inputManager", _inputManager);
    f.Field("_levels", _levels);
}

RopeDropLevelData* RopeDropMinigameManager::CurrentLevel() const {
    return _currentLevel.get();
}
RopeDropCharacter* RopeDropMinigameManager::Character() const {
    return _character.get();
}
RopeDropCamera* RopeDropMinigameManager::RopeCamera() const {
    return _ropeCamera.get();
}
RopeDropInput* RopeDropMinigameManager::InputManager() const {
    return _inputManager.get();
}

void RopeDropMinigameManager::OnJustBeforeMiniGameActivated(int minigameLevelIndex) {
    _tuto =
        engine::Ref<Tutorial::EasyTutorialHandler>(GetComponent<Tutorial::EasyTutorialHandler>());
    // The level is built once and kept, so a further activation finds it here and goes straight to
    // wiring it up.
    if (!_currentLevel) {
        if (_levels.empty()) {
            engine::Log::Error("RopeDropMinigameManager: no level templates");
            return;
        }
        const int count = static_cast<int>(_levels.size());
        // The double remainder keeps the index in range for negative values too. With 3 levels, 4
        // gives 1, and -1 gives (-1 + 3) % 3 = 2.
        const auto& level =
            _levels[static_cast<size_t>(((minigameLevelIndex % count) + count) % count)];
        auto* data = engine::Instantiate<RopeDropLevelData>(level, transform());
        if (!data) {
            engine::Log::Error(
                "RopeDropMinigameManager: level template {} has no RopeDropLevelData", level.path);
            return;
        }
        data->transform()->set_localPosition(engine::Vector3(0.f));
        _currentLevel = engine::Ref<RopeDropLevelData>(data);
    }
    RopeDropLevelData* level = _currentLevel.get();
    _character = level->Character;
    _ropeCamera = level->RopeCamera;
    _camera = level->Camera;
    if (auto* rig = _ropeCamera.get()) {
        rig->Initialize(level->CameraFollowTransform.get());
        // Subscribed before StartAnim is called in the next hook, so the end of the opening cannot
        // be missed; the removal keeps repeated activations to one handler.
        rig->OnCameraStartAnimFinshed.Remove(this,
                                             &RopeDropMinigameManager::OnCameraStartAnimFinished);
        rig->OnCameraStartAnimFinshed.Add(this,
                                          &RopeDropMinigameManager::OnCameraStartAnimFinished);
    }
    if (auto* character = _character.get())
        if (auto* holders = character->RopeDropRopeHolders.get()) holders->Initialize();
    // Comes after _camera has been replaced by the level's own, so the canvas gets the camera that
    // shows this level.
    if (_canvas) _canvas->set_worldCamera(_camera.get());
}

void RopeDropMinigameManager::OnJustAfterMiniGameActivated() {
    if (_tuto) _tuto->ShowWithCustomCamera(0, _camera.get(), kTutorialDelay);
    // Play opens through this animation's end event, so a level needs a rig with an animator and
    // that event for the climber to respond.
    if (_ropeCamera) _ropeCamera->StartAnim();
}

void RopeDropMinigameManager::OnCameraStartAnimFinished() {
    RopeDropCharacter* character = _character.get();
    if (!character) return;
    // From here on presses and hits count. The handlers are attached in the same call, before any
    // of them can be raised.
    character->Initialize(_inputManager.get());
    character->DiedFinished.Add(this, &RopeDropMinigameManager::OnDiedFinished);
    character->Died.Add(this, &RopeDropMinigameManager::OnDied);
    character->WonFinished.Add(this, &RopeDropMinigameManager::OnWonFinished);
    character->Won.Add(this, &RopeDropMinigameManager::OnWon);
    character->CloseTuto.Add(this, &RopeDropMinigameManager::OnCloseTuto);
}

// Out from under the climber, the rig stops following him.
void RopeDropMinigameManager::TakeRig() {
    if (_ropeCamera) _ropeCamera->transform()->SetParent(transform(), true);
}

// Runs at the moment of contact. The rig leaves the climber first, or it would sink along with him
// during the death animation.
void RopeDropMinigameManager::OnDied() {
    TakeRig();
    if (_ropeCamera) _ropeCamera->OnDeath();
}

// Raised by the death clip's event, so the popup does not cover the fall.
void RopeDropMinigameManager::OnDiedFinished() {
    OpenRewardedPopup();
}

void RopeDropMinigameManager::OnWon() {
    TakeRig();
    if (_ropeCamera) _ropeCamera->OnWin();
    // The delay gives the camera's 1.5 s glide time to arrive before the result is reported.
    FinishMiniGame(true, kWinFinishDelay);
}

void RopeDropMinigameManager::OnCloseTuto() {
    // The climber raises this at each turn back; unsubscribing on the first one means the tutorial
    // is finished once.
    if (_character) _character->CloseTuto.Remove(this, &RopeDropMinigameManager::OnCloseTuto);
    if (_tuto) _tuto->Finish();
}

// Detaches the manager from the climber, and then the climber from the input, so a late press or
// animation event cannot reach a game that is closing.
void RopeDropMinigameManager::OnJustBeforeMiniGameDeActivated() {
    RopeDropCharacter* character = _character.get();
    if (!character) return;
    character->DiedFinished.Remove(this, &RopeDropMinigameManager::OnDiedFinished);
    character->Died.Remove(this, &RopeDropMinigameManager::OnDied);
    character->WonFinished.Remove(this, &RopeDropMinigameManager::OnWonFinished);
    character->Won.Remove(this, &RopeDropMinigameManager::OnWon);
    character->Destroy();
}

}  // namespace GameMechBehaviours::MiniGames
