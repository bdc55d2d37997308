/*
 * Runs the minigame as a chain of tweens and counter updates. Before activation it picks the
 * level, loads the first mask and subscribes to the first counter; the tools must be taken before
 * OnJustAfterMiniGameActivated, which gives up without them. The camera's arrival starts the
 * controller and the eraser. Once the first counter is low enough, a delay leads to
 * StartDrawPhase, which swaps mask, counter and tool. Once the second is high enough, the win is
 * reported and StartClosing puts the pen away and sends the camera back.
 */
#include "minigames/tattooerase/tattoo_erase_minigame.h"

#include "core/feedback/vibration_manager.h"
#include "core/game/game_manager.h"
#include "core/game/rewarded_object_manager.h"
#include "core/util/l_tween_extension.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/tween/tween.h"
#include "minigames/tattooerase/painter.h"
#include "minigames/tattooerase/tattoo_erase_brush_controller.h"
#include "minigames/tattooerase/tattoo_erase_input_manager.h"
#include "minigames/tattooerase/tattoo_level.h"

namespace GameMechBehaviours::MiniGames::TattooErase {

ENGINE_REGISTER_COMPONENT(TattooEraseMinigame);

using Managers::VibrationManager;

void TattooEraseMinigame::Reflect(engine::Fields& f) {
    MiniGameManager::Reflect(f);
    f.Field("_camera", _camera);
    f.Field("_canvas", _canvas);
    f.Field("_inputManager", _inputManager);
    f.Field("Levels", Levels);
    f.Field("_cameraStart", _cameraStart);
    f.Field("_cameraToGo", _cameraToGo);
    f.Field("_manAnimator", _manAnimator);
    f.Field("_paintable", _paintable);
    f.Field("_paintableChangeCounter1", _paintableChangeCounter1);
    f.Field("_paintableChangeCounter2", _paintableChangeCounter2);
    f.Field("_controller", _controller);
    f.Field("_outliner", _outliner);
    f.Field("_rwObjects", _rwObjects);
}

TattooLevel* TattooEraseMinigame::CurrentLevel() const {
    return _currentLevel.get();
}
Painter* TattooEraseMinigame::Eraser() const {
    return _eraser.get();
}
Painter* TattooEraseMinigame::Pen() const {
    return _pen.get();
}
BrushController* TattooEraseMinigame::Controller() const {
    return _controller.get();
}
InputManager* TattooEraseMinigame::Input() const {
    return _inputManager.get();
}

// TakeTools sets both tools or clears both, so a missing pen also stops the erase phase from
// starting.
bool TattooEraseMinigame::CanStart() const {
    return _currentLevel && _eraser && _pen;
}

void TattooEraseMinigame::OnJustBeforeMiniGameActivated(int minigameLevelIndex) {
    // A level that is already set is kept, so a later activation with another index does not
    // change it.
    if (!_currentLevel) {
        if (Levels.empty()) {
            engine::Log::Error("TattooEraseMinigame: no levels");
            return;
        }
        const int count = static_cast<int>(Levels.size());
        // The second remainder keeps negative indices in range: with 3 levels, -1 gives (-1 + 3) %
        // 3 = 2, and 4 gives 1.
        _currentLevel = Levels[static_cast<size_t>(((minigameLevelIndex % count) + count) % count)];
    }
    TattooLevel* level = _currentLevel.get();
    if (!level) return;
    if (_paintable)
        _paintable->SetMask(engine::Texture2D::Load(level->FirstTex), engine::MaskChannel::Alpha);
    if (auto* counter = _paintableChangeCounter1.get()) {
        // Removing first keeps a repeated activation from subscribing twice, which would run the
        // handler twice for each update.
        counter->OnUpdated.Remove(this, &TattooEraseMinigame::_paintableChangeCounter_OnUpdated);
        counter->OnUpdated.Add(this, &TattooEraseMinigame::_paintableChangeCounter_OnUpdated);
    }
}

// Tools from `start` to the end are live; the first two are the eraser and the pen.
void TattooEraseMinigame::TakeTools(int start) {
    // All tools go off first, so those before `start` stay hidden even if they were active in the
    // template.
    for (auto& o : _rwObjects)
        if (o) o->SetActive(false);
    std::vector<Painter*> tools;
    for (size_t i = static_cast<size_t>(std::max(start, 0)); i < _rwObjects.size(); ++i) {
        engine::GameObject* o = _rwObjects[i].get();
        if (!o) continue;
        o->SetActive(true);
        // An object without a Painter is still switched on, but does not count as the eraser or
        // the pen.
        if (auto* p = o->GetComponent<Painter>()) tools.push_back(p);
    }
    if (tools.size() < 2) {
        engine::Log::Error("TattooEraseMinigame: {} tools, an eraser and a pen are needed",
                           tools.size());
        // Clearing both makes CanStart fail, so a tool left from an earlier call cannot start a
        // half-equipped game.
        _eraser = engine::Ref<Painter>();
        _pen = engine::Ref<Painter>();
        return;
    }
    _eraser = engine::Ref<Painter>(tools[0]);
    _pen = engine::Ref<Painter>(tools[1]);
}

void TattooEraseMinigame::HandleRewardedObject(bool) {
    // Without a game manager (a stand-alone run) the tools are item 0's.
    int start = 0;
    if (GameManager::Initialized()) {
        if (auto* items = GameManager::RewardedObjectManager())
            start = items->GetSelectedItem(_gameType) * items->GetItemCount(_gameType);
    }
    TakeTools(start);
}

void TattooEraseMinigame::MoveCamera(engine::Transform* to, std::function<void()> onArrived) {
    engine::Camera* camera = _camera.get();
    // Nothing is scheduled without a camera or a destination, and onArrived is not called, so
    // whatever was to follow the move does not happen.
    if (!camera || !to) return;
    engine::GameObject* go = camera->gameObject();
    // Earlier tweens are cancelled so that two moves do not pull the camera at once.
    if (_cameraMoveTween) _cameraMoveTween->Cancel(false);
    if (_cameraRotateTween) _cameraRotateTween->Cancel(false);
    auto& move = engine::Tween::Move(go, to->position(), kCameraTime);
    // The callback hangs on the move alone; the rotation has the same duration, so both are due to
    // end together.
    if (onArrived) move.SetOnComplete(std::move(onArrived));
    _cameraMoveTween = Utilities::LTweenExtension::GetWrapped(move, go);
    _cameraRotateTween = Utilities::LTweenExtension::GetWrapped(
        engine::Tween::Rotate(go, to->eulerAngles(), kCameraTime), go);
}

void TattooEraseMinigame::OnJustAfterMiniGameActivated() {
    if (_delayTween) _delayTween->Cancel(false);
    if (!CanStart()) {
        engine::Log::Error("TattooEraseMinigame: not started, it needs a level and two tools");
        return;
    }
    _started = true;
    // The callbacks hold a Ref instead of `this` and check it at each stage, because the minigame
    // may be gone by the time a delay or a camera move ends.
    engine::Ref<TattooEraseMinigame> self(this);
    auto& call = engine::Tween::DelayedCall(gameObject(), kCameraDelay, [self] {
        TattooEraseMinigame* m = self.get();
        if (!m) return;
        m->MoveCamera(m->_cameraToGo.get(), [self] {
            TattooEraseMinigame* g = self.get();
            if (!g) return;
            // The controller subscribes to the input only here, which is why touches during the
            // camera's approach have no effect. It reacts to drags at once, while the eraser is
            // still sliding in.
            if (auto* c = g->_controller.get()) c->Initialize(g->_inputManager.get());
            if (auto* e = g->_eraser.get()) e->Initialize(g->_inputManager.get());
        });
    });
    _delayTween = Utilities::LTweenExtension::GetWrapped(call, gameObject());
}

void TattooEraseMinigame::_paintableChangeCounter_OnUpdated() {
    // Ink added after the win still raises updates; without this check each would report the win
    // again and restart the closing delay.
    if (_finished) return;
    if (_erasing) {
        // The first counter falls as the tattoo goes: at 1345 the phase continues, at 1344 it
        // ends.
        if (!_paintableChangeCounter1 || _paintableChangeCounter1->count() > kErasedAt) return;
        VibrationManager::Vibrate(HapticKind::Success);
        // Cleared before the delay starts, so updates during the delay skip this block and cannot
        // vibrate again or put the switch off.
        _erasing = false;
        if (_delayTween) _delayTween->Cancel(false);
        engine::Ref<TattooEraseMinigame> self(this);
        auto& call = engine::Tween::DelayedCall(gameObject(), kPhaseDelay, [self] {
            if (auto* m = self.get()) m->StartDrawPhase();
        });
        _delayTween = Utilities::LTweenExtension::GetWrapped(call, gameObject());
    }
    // The second counter rises with the ink, so 2303 is still too little and 2304 wins.
    if (!_paintableChangeCounter2 || _paintableChangeCounter2->count() < kDrawnAt) return;
    VibrationManager::Vibrate(HapticKind::Success);
    _finished = true;
    // The finish is timed from the win itself and not from the end of the closing, so it does not
    // depend on the pen or the camera being present.
    FinishMiniGame(true, kWinFinishDelay);
    if (_delayTween) _delayTween->Cancel(false);
    engine::Ref<TattooEraseMinigame> self(this);
    auto& call = engine::Tween::DelayedCall(gameObject(), kPhaseDelay, [self] {
        if (auto* m = self.get()) m->StartClosing();
    });
    _delayTween = Utilities::LTweenExtension::GetWrapped(call, gameObject());
}

void TattooEraseMinigame::StartDrawPhase() {
    if (_paintable && _currentLevel)
        _paintable->SetMask(engine::Texture2D::Load(_currentLevel->SecondTex),
                            engine::MaskChannel::Alpha);
    // The first counter is switched off and unsubscribed, since its result no longer matters. The
    // same handler moves to the second counter, and with _erasing already false it tests the
    // drawing threshold.
    if (_paintableChangeCounter1) _paintableChangeCounter1->set_enabled(false);
    if (_paintableChangeCounter2) _paintableChangeCounter2->set_enabled(true);
    if (_paintableChangeCounter1)
        _paintableChangeCounter1->OnUpdated.Remove(
            this, &TattooEraseMinigame::_paintableChangeCounter_OnUpdated);
    if (_paintableChangeCounter2)
        _paintableChangeCounter2->OnUpdated.Add(
            this, &TattooEraseMinigame::_paintableChangeCounter_OnUpdated);
    if (Painter* eraser = _eraser.get()) {
        eraser->gameObject()->SetActive(false);
        eraser->Dispose(0.01f);
    }
    if (Painter* pen = _pen.get()) {
        engine::Ref<BrushController> controller = _controller;
        // The pen's callback lifts the block that Reset sets below, so drags move the target again
        // only when the pen has come in.
        pen->Initialize(_inputManager.get(), [controller] {
            if (auto* c = controller.get()) c->Continue();
        });
        pen->gameObject()->SetActive(true);
    }
    if (engine::SpriteRenderer* outline = _outliner.get()) {
        if (_currentLevel) outline->set_sprite(engine::Sprite::Load(_currentLevel->Outliner));
        outline->gameObject()->SetActive(true);
    }
    // This comes after the pen's Initialize, so the code relies on the callback firing later. If
    // Continue ran before Reset, drags would stay blocked for the whole draw phase.
    if (_controller) _controller->Reset();
}

void TattooEraseMinigame::StartClosing() {
    if (_outliner) _outliner->gameObject()->SetActive(false);
    Painter* pen = _pen.get();
    // Without a pen the closing ends here: the camera stays where it is and the man's trigger is
    // not set.
    if (!pen) return;
    engine::Ref<TattooEraseMinigame> self(this);
    pen->Dispose(kPenOutDelay, [self] {
        TattooEraseMinigame* m = self.get();
        if (!m) return;
        // The steps are nested so that they run in turn: the pen leaves, the camera returns, and
        // only then does the man's animation start, in view of the camera's first position.
        m->MoveCamera(m->_cameraStart.get(), [self] {
            TattooEraseMinigame* g = self.get();
            if (g && g->_manAnimator) g->_manAnimator->SetTrigger("Finish");
        });
    });
}

void TattooEraseMinigame::OnJustBeforeMiniGameDeActivated() {
    // The controller vibrates for as long as the tool is held, and the minigame can close with a
    // finger still down, so haptics are ended here.
    VibrationManager::StopContinuousHaptic();
    VibrationManager::ReleaseVibration();
    if (_paintableChangeCounter2)
        _paintableChangeCounter2->OnUpdated.Remove(
            this, &TattooEraseMinigame::_paintableChangeCounter_OnUpdated);
    if (_controller) _controller->Dispose();
}

}  // namespace GameMechBehaviours::MiniGames::TattooErase
