/*
 * Runs a peeking game in which holding turns the camera into the room and fills a time bar, while
 * the partner's animation events decide when holding is dangerous. Presses and releases set
 * _inputDown and turn the camera; FixedUpdate collects time while it is set and declares the win.
 * The partner's events fade the red frame, set _lookingToUs and lead to Caught. A first catch
 * halves the time, a second ends the game. _finished then shuts out further input and collecting.
 */
#include "minigames/peeker/peeker_minigame_manager.h"

#include "core/feedback/vibration_manager.h"
#include "core/util/l_tween_extension.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(PeekerMinigameManager);

using Managers::VibrationManager;

PeekerMinigameManager::PeekerMinigameManager() {
    _gameType = MiniGameTypes::Peeker;
}

void PeekerMinigameManager::Reflect(engine::Fields& f) {
    MiniGameManager::Reflect(f);
    f.Field("_camera", _camera);
    f.Field("_canvas", _canvas);
    f.Field("_inputManager", _inputManager);
    f.Field("_peekerCheatBar", _peekerCheatBar);
    f.Field("_manAnimator", _manAnimator);
    f.Field("_cheaterAnimator", _cheaterAnimator);
    f.Field("_cheatedAnimator", _cheatedAnimator);
    f.Field("_manAnimEvent", _manAnimEvent);
    f.Field("_cheaterAnimEvent", _cheaterAnimEvent);
    f.Field("_cheatedAnimEvent", _cheatedAnimEvent);
    f.Field("_startTransform", _startTransform);
    f.Field("_lookTransform", _lookTransform);
    f.Field("_finishTransform", _finishTransform);
    f.Field("_particleSystem", _particleSystem);
    f.Field("_redImage", _redImage);
    f.Field("_tuto", _tuto);
    f.Field("_cameraShake", _cameraShake);
    f.Field("_maxTime", _maxTime);
}

// The man and the cheater share one handler, while the partner has her own. Every handler added
// here and after activation is removed again on deactivation.
void PeekerMinigameManager::OnJustBeforeMiniGameActivated(int) {
    if (auto* relay = _manAnimEvent.get())
        relay->AnimEventOccured.Add(this, &PeekerMinigameManager::_otherAnimEvent_AnimEventOccured);
    if (auto* relay = _cheaterAnimEvent.get())
        relay->AnimEventOccured.Add(this, &PeekerMinigameManager::_otherAnimEvent_AnimEventOccured);
    if (auto* relay = _cheatedAnimEvent.get())
        relay->AnimEventOccured.Add(this,
                                    &PeekerMinigameManager::_cheatedAnimEvent_AnimEventOccured);
    if (auto* t = _startTransform.get()) _startRot = t->eulerAngles();
    if (auto* t = _lookTransform.get()) _lookRot = t->eulerAngles();
    if (auto* camera = _camera.get()) _cameraStart = camera->transform()->position();
    // An offset as authored; adding the camera's start makes it the position that CameraShake
    // moves to.
    _cameraShake += _cameraStart;
    if (auto* bar = _peekerCheatBar.get()) bar->Initialize(0.f);
}

void PeekerMinigameManager::OnJustAfterMiniGameActivated() {
    if (auto* input = _inputManager.get()) {
        input->Selected.Add(this, &PeekerMinigameManager::_inputManager_Selected);
        input->Released.Add(this, &PeekerMinigameManager::_inputManager_Released);
    }
    // A glimpse of the room, then the pan back behind the corner.
    engine::Ref<PeekerMinigameManager> self(this);
    RotateCamera(_lookRot, 0.01f).SetOnComplete([self] {
        if (self) self->inputManager_Released(kOpeningPanSeconds);
    });
}

void PeekerMinigameManager::OnJustBeforeMiniGameDeActivated() {
    if (auto* relay = _manAnimEvent.get())
        relay->AnimEventOccured.Remove(this,
                                       &PeekerMinigameManager::_otherAnimEvent_AnimEventOccured);
    if (auto* relay = _cheaterAnimEvent.get())
        relay->AnimEventOccured.Remove(this,
                                       &PeekerMinigameManager::_otherAnimEvent_AnimEventOccured);
    if (auto* relay = _cheatedAnimEvent.get())
        relay->AnimEventOccured.Remove(this,
                                       &PeekerMinigameManager::_cheatedAnimEvent_AnimEventOccured);
    if (auto* input = _inputManager.get()) {
        input->Selected.Remove(this, &PeekerMinigameManager::_inputManager_Selected);
        input->Released.Remove(this, &PeekerMinigameManager::_inputManager_Released);
    }
}

// The one way tweens turn the camera: it drops the running turn first, so two never compete. The
// new tween is returned so that a caller can attach what follows its end. Without a camera, the
// manager's own object turns.
engine::TweenDescr& PeekerMinigameManager::RotateCamera(const engine::Vector3& euler, float time) {
    if (_rotTween) _rotTween->Cancel(false);
    engine::GameObject* camera = _camera ? _camera->gameObject() : gameObject();
    auto& tween = engine::Tween::Rotate(camera, euler, time);
    _rotTween = Utilities::LTweenExtension::GetWrapped(tween, camera);
    return tween;
}

void PeekerMinigameManager::_inputManager_Selected() {
    if (_finished) return;
    // Set before the catch check, so even a press that is caught at once ends the tutorial for
    // good.
    _tutoFinished = true;
    if (auto* tuto = _tuto.get()) tuto->Finish();
    // Pressing during a look is a catch in itself; no peek begins and _inputDown is not set.
    if (_lookingToUs) {
        Caught();
        return;
    }
    _inputDown = true;
    VibrationManager::Vibrate(HapticKind::MediumImpact);
    RotateCamera(_lookRot, kTurnSeconds);
}

void PeekerMinigameManager::_inputManager_Released() {
    if (_finished) return;
    _inputDown = false;
    VibrationManager::Vibrate(HapticKind::MediumImpact);
    inputManager_Released(kTurnSeconds);
}

// Shared by a real release and the opening pan, so the vibration stays in the event handler and
// the pan makes none. The hand appears only once the camera is back.
void PeekerMinigameManager::inputManager_Released(float time) {
    ParticleEmitter(0.f);
    engine::Ref<PeekerMinigameManager> self(this);
    RotateCamera(_startRot, time).SetOnComplete([self] {
        if (self && !self->_tutoFinished)
            if (auto* tuto = self->_tuto.get()) tuto->ShowTutorial(0, 0.f);
    });
}

void PeekerMinigameManager::FixedUpdate() {
    // Tested before _finished, which is also set after a win, so that the camera keeps facing the
    // finish point.
    if (_win) {
        if (_camera && _finishTransform) _camera->transform()->LookAt(_finishTransform.get());
        return;
    }
    if (_finished || !_inputDown) return;
    // Only held time counts, in fixed steps: with a _maxTime of 5 and a step of 0.02, about 250
    // steps fill the bar.
    _counter += engine::Time::fixedDeltaTime();
    if (auto* bar = _peekerCheatBar.get()) bar->SetWeight(_counter / _maxTime);
    VibrationManager::Vibrate();
    ParticleEmitter(kPeekingEmissionRate);
    if (_counter < _maxTime) return;
    // A turn still running would fight the LookAt below over the camera's rotation.
    if (_rotTween) _rotTween->Cancel(false);
    if (_redTween) _redTween->Cancel(false);
    FadeRed(1.f, 0.f, 0.01f);
    VibrationManager::Vibrate(HapticKind::Success);
    if (auto* a = _cheaterAnimator.get()) a->SetTrigger("Win");
    FinishMiniGame(true, kWinFinishDelay);
    if (auto* a = _manAnimator.get()) a->SetTrigger("Win");
    _win = true;
    _finished = true;
    _inputDown = false;
    if (_camera && _finishTransform) _camera->transform()->LookAt(_finishTransform.get());
}

void PeekerMinigameManager::_cheatedAnimEvent_AnimEventOccured(const std::string& name) {
    // LookingUp starts the red warning, LookUp is the moment from which holding or pressing is a
    // catch, and LookDown ends both.
    if (name == "LookUp") {
        _lookingToUs = true;
        if (_inputDown) Caught();
    } else if (name == "LookingUp") {
        _initialized = true;
        if (auto* tuto = _tuto.get()) tuto->Finish();
        if (!_finished) FadeRed(0.f, 1.f, kRedFadeSeconds);
    } else if (name == "LookDown") {
        _lookingToUs = false;
        // Before the first LookingUp the frame has not been red, and fading it from 1 would make
        // it flash.
        if (_initialized && !_finished) {
            if (!_tutoFinished)
                if (auto* tuto = _tuto.get()) tuto->ShowTutorial(0, 0.f);
            FadeRed(1.f, 0.f, kRedFadeSeconds);
        }
    } else if (name == "Failed") {
        OpenRewardedPopup();
    }
}

// The start value is explicit, so a fade that replaces an unfinished one begins at `from` and not
// at the alpha reached so far.
void PeekerMinigameManager::FadeRed(float from, float to, float time) {
    if (_redTween) _redTween->Cancel(false);
    engine::Image* red = _redImage.get();
    if (!red) return;
    auto& tween = engine::Tween::Alpha(red->gameObject(), to, time).SetFrom(from);
    _redTween = Utilities::LTweenExtension::GetWrapped(tween, red->gameObject());
}

// The first catch ends the peek and shakes the camera once it has turned back; any later one goes
// to Fail.
void PeekerMinigameManager::Caught() {
    if (_failCount != 0) {
        Fail();
        return;
    }
    _failCount = 1;
    _inputDown = false;
    engine::Ref<PeekerMinigameManager> self(this);
    RotateCamera(_startRot, kCaughtTurnSeconds).SetOnComplete([self] {
        if (self) self->CameraShake();
    });
    // Half the time is lost: 4 s of 5 become 2 s, and the bar slides from 0.8 to 0.4.
    _counter /= 2.f;
    if (auto* bar = _peekerCheatBar.get()) bar->SetWeight(_counter / _maxTime);
    VibrationManager::Vibrate(HapticKind::Failure);
}

void PeekerMinigameManager::Fail() {
    RotateCamera(_startRot, kTurnSeconds);
    _inputDown = false;
    _finished = true;
    // The popup does not open here. It waits for the "Failed" event of the animation that this
    // trigger starts.
    if (auto* a = _cheatedAnimator.get()) a->SetTrigger("Fail");
}

void PeekerMinigameManager::CameraShake() {
    if (_shakeTween) _shakeTween->Cancel(false);
    // Unlike RotateCamera there is no fallback object, so without a camera nothing shakes.
    engine::GameObject* camera = _camera ? _camera->gameObject() : nullptr;
    if (!camera) return;
    auto& tween =
        engine::Tween::Move(camera, _cameraShake, kShakeSeconds).SetEase(engine::Ease::Shake);
    _shakeTween = Utilities::LTweenExtension::GetWrapped(tween, camera);
}

void PeekerMinigameManager::ParticleEmitter(float rate) {
    if (auto* particles = _particleSystem.get()) particles->emission.rateOverTime = rate;
}

}  // namespace GameMechBehaviours::MiniGames
