/*
 * Declares a manager that runs two painting phases on one skin, each with its own mask, counter
 * and tool. One handler serves both counters, and _erasing and _finished decide which threshold it
 * tests, if any. The base class drives it through the protected hooks; HandleRewardedObject has to
 * supply the tools before OnJustAfterMiniGameActivated checks for them.
 */
#pragma once
// TattooErase: the camera closes in on a man's old tattoo; the player rubs it off with the
// eraser inside the first mask, then, once little enough is left, draws the new one with the pen
// inside the second mask over its outline. Enough ink wins; there is no way to lose.
#include <memory>
#include <vector>

#include "core/levels/mini_game_manager.h"
#include "core/util/tween_wrapper.h"
#include "engine/anim/animator.h"
#include "engine/content/reflect.h"
#include "engine/paint/change_counter.h"
#include "engine/paint/paintable.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"

namespace GameMechBehaviours::MiniGames::TattooErase {

class BrushController;
class InputManager;
class Painter;
class TattooLevel;

class TattooEraseMinigame : public MiniGameManager {
    ENGINE_COMPONENT(TattooEraseMinigame)
public:
    // Upper limit of what may remain on the first counter for the erase phase to end; the limit
    // itself counts as done.
    static constexpr int kErasedAt = 1344;
    // Lower limit of ink on the second counter for the win; the limit itself wins.
    static constexpr int kDrawnAt = 2304;
    static constexpr float kPhaseDelay = 1.5f;
    // Counted from the win, so it has to outlast the closing: kPhaseDelay, the pen's way out,
    // kPenOutDelay and kCameraTime. With half a second for the pen that is 1.5 + 0.5 + 1 + 0.5 =
    // 3.5 seconds, which leaves about 1.6 for the man's animation.
    static constexpr float kWinFinishDelay = 5.116667f;
    static constexpr float kCameraDelay = 1.f;
    static constexpr float kCameraTime = 0.5f;
    static constexpr float kPenOutDelay = 1.f;

    TattooEraseMinigame() { _gameType = MiniGameTypes::TattooErase; }

    engine::Camera* MiniGameCamera() const override { return _camera.get(); }
    engine::Canvas* MiniGameCanvas() const override { return _canvas.get(); }
    bool HideRestartButton() const override { return false; }
    bool HasOwnKeyCollectionImplementation() const override { return false; }
    bool HasOwnRestartSystem() const override { return false; }

    TattooLevel* CurrentLevel() const;
    Painter* Eraser() const;
    Painter* Pen() const;
    BrushController* Controller() const;
    InputManager* Input() const;
    engine::Paintable* Skin() const { return _paintable.get(); }
    engine::ChangeCounter* Counter1() const { return _paintableChangeCounter1.get(); }
    engine::ChangeCounter* Counter2() const { return _paintableChangeCounter2.get(); }
    engine::SpriteRenderer* Outline() const { return _outliner.get(); }
    bool erasing() const { return _erasing; }
    bool finished() const { return _finished; }

    // Subscribed to one counter at a time: the first until StartDrawPhase, the second from then
    // on.
    void _paintableChangeCounter_OnUpdated();

    void Reflect(engine::Fields& f) override;

protected:
    void OnJustBeforeMiniGameActivated(int minigameLevelIndex) override;
    void OnJustAfterMiniGameActivated() override;
    void OnJustBeforeMiniGameDeActivated() override;
    void OnJustAfterMiniGameDeActivated() override {}
    void HandleRewardedObject(bool rewardedWatched) override;

private:
    void TakeTools(int start);
    void StartDrawPhase();
    void StartClosing();
    // `onArrived` may be empty.
    void MoveCamera(engine::Transform* to, std::function<void()> onArrived);
    bool CanStart() const;

    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<InputManager> _inputManager;
    std::vector<engine::Ref<TattooLevel>> Levels;
    engine::Ref<TattooLevel> _currentLevel;
    engine::Ref<engine::Transform> _cameraStart;
    engine::Ref<engine::Transform> _cameraToGo;
    engine::Ref<engine::Animator> _manAnimator;
    engine::Ref<engine::Paintable> _paintable;
    engine::Ref<engine::ChangeCounter> _paintableChangeCounter1;
    engine::Ref<engine::ChangeCounter> _paintableChangeCounter2;
    engine::Ref<BrushController> _controller;
    engine::Ref<Painter> _eraser;
    engine::Ref<Painter> _pen;
    engine::Ref<engine::SpriteRenderer> _outliner;
    // Order matters: from the chosen start on, the first object with a Painter becomes the eraser
    // and the second the pen.
    std::vector<engine::Ref<engine::GameObject>> _rwObjects;
    std::shared_ptr<Utilities::TweenWrapper> _cameraMoveTween;
    std::shared_ptr<Utilities::TweenWrapper> _cameraRotateTween;
    // Shared by the start, the phase switch and the closing; each cancels the one before it, so at
    // most one delay is pending.
    std::shared_ptr<Utilities::TweenWrapper> _delayTween;
    // Turns false once, at the erase threshold and before the draw phase is set up, so during the
    // switch delay it is already false while the eraser is still out.
    bool _erasing = true;
    bool _finished = false;
    bool _started = false;
};

}  // namespace GameMechBehaviours::MiniGames::TattooErase
