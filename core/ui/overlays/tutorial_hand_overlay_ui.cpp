/*
 * Moves a hand picture between two world points projected onto the overlay, once or in a loop.
 * DoHandMovement cancels what is running, works out both points and picks a plain or a drag
 * movement. StartLoopTween then chains movement, wait and next movement through completion
 * callbacks. The step now running is kept in _tweenWrapper, so each new step must pass through
 * Keep for CancelStep to be able to stop the loop.
 */
#include "core/ui/overlays/tutorial_hand_overlay_ui.h"

#include <fmt/format.h>

#include "core/game/rewarded_keys_manager.h"
#include "core/util/l_tween_extension.h"
#include "engine/anim/animator.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace UI::Overlays {

ENGINE_REGISTER_COMPONENT(TutorialHandOverlayUI);

using Managers::HandMovementData;

void TutorialHandOverlayUI::OnInitialize() {
    Managers::RewardedKeysManager::RewardedGameOpening.Add(this, &TutorialHandOverlayUI::OnRewardedGameOpening);
    Managers::RewardedKeysManager::RewardedGameClosed.Add(this, &TutorialHandOverlayUI::OnRewardedGameClosed);
}

// The chest room hides the hand's drawing; its loop carries on where it stood.
void TutorialHandOverlayUI::OnRewardedGameOpening() { SetGraphicsEnabled(false); }
void TutorialHandOverlayUI::OnRewardedGameClosed() { SetGraphicsEnabled(true); }

void TutorialHandOverlayUI::SetGraphicsEnabled(bool value) {
    for (auto& g : _handGraphics)
        if (g) g->set_enabled(value);
}

// Cancelling the one kept step ends the whole loop, since the next step is created by the
// callbacks of the current one.
void TutorialHandOverlayUI::CancelStep() {
    if (_tweenWrapper) _tweenWrapper->Cancel(false);
}

void TutorialHandOverlayUI::Keep(engine::TweenDescr& step) {
    _tweenWrapper = Utilities::LTweenExtension::GetWrapped(step, _handTransform->gameObject());
}

// The callback holds a Ref and tests it on each update, so a hand destroyed in mid-movement is
// skipped.
engine::TweenDescr& TutorialHandOverlayUI::BasicMovement(engine::Vector2 from, engine::Vector2 to,
                                                         float time) {
    engine::Ref<engine::RectTransform> hand = _handTransform;
    return engine::Tween::Value(hand->gameObject(), from, to, time)
        .SetEase(engine::Ease::Linear)
        .SetOnUpdate([hand](engine::Vector2 p) {
            if (hand) hand->set_anchoredPosition(p);
        });
}

// Adds a press at the start and a release, "DragEnd", at the end. Each side first resets the
// other's trigger, so one left unconsumed cannot fire late. The jump to the start point is what
// takes a Normal loop back for its next round.
engine::TweenDescr& TutorialHandOverlayUI::DragMovement(engine::Vector2 from, engine::Vector2 to,
                                                        float time) {
    const std::string press = fmt::format("{0}", ToString(HandMovementData::HandActionTypes::Drag));
    const std::string release =
        fmt::format("{0}End", ToString(HandMovementData::HandActionTypes::Drag));
    engine::Ref<engine::RectTransform> hand = _handTransform;
    engine::Ref<engine::Animator> animator = _handAnimator;
    return BasicMovement(from, to, time)
        .SetOnStart([hand, animator, from, press, release] {
            if (animator) animator->ResetTrigger(release);
            if (hand) hand->set_anchoredPosition(from);
            if (animator) animator->SetTrigger(press);
        })
        .SetOnComplete([animator, press, release] {
            if (!animator) return;
            animator->ResetTrigger(press);
            animator->SetTrigger(release);
        });
}

// Runs one round and books the next. With a 1 s pause and a 1 s drag, the press comes at 0 s,
// movement from 1 to 2 s, release at 2 s and the next press at 3 s.
void TutorialHandOverlayUI::StartLoopTween(engine::Vector2 from, engine::Vector2 to,
                                           Movement movement, float pause, bool pingPong) {
    engine::TweenDescr& step = movement(from, to);
    // The start actions (the press of a drag) happen before the pause, not after it.
    if (auto onStart = std::move(step.onStart())) {
        // A moved-from std::function may still hold its target, so it is cleared; otherwise the
        // press could run again after the delay.
        step.onStart() = nullptr;
        onStart();
    }
    step.SetDelay(pause);
    engine::Ref<TutorialHandOverlayUI> self(this);
    // Added to the completion handler, not set in its place, so the drag's release still fires.
    Utilities::LTweenExtension::AddOnComplete(step, [self, from, to, movement, pause, pingPong] {
        if (!self || !self->_handTransform) return;
        auto& wait = engine::Tween::DelayedCall(
            self->_handTransform->gameObject(), pause, [self, from, to, movement, pause, pingPong] {
                if (!self) return;
                // Swapping the points makes each PingPong round start where the last one ended.
                if (pingPong)
                    self->StartLoopTween(to, from, movement, pause, pingPong);
                else
                    self->StartLoopTween(from, to, movement, pause, pingPong);
            });
        self->Keep(wait);
    });
    Keep(step);
}

void TutorialHandOverlayUI::DoHandMovement(const HandMovementData& data) {
    CancelStep();
    engine::RectTransform* hand = _handTransform.get();
    if (!hand) {
        engine::Log::Error("TutorialHandOverlayUI: _handTransform is not set");
        return;
    }
    hand->gameObject()->SetActive(true);
    if (auto* animator = _handAnimator.get()) animator->SetTrigger(ToString(data.HandActionType));

    // Viewport coordinates times the overlay's size: measured from its lower-left corner.
    engine::Vector2 size{0, 0};
    // Without a RectTransform the size stays zero and both points fall on (0, 0), as they do
    // without a camera.
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform())) size = rect->rect().size();
    engine::Vector2 start{0, 0}, end{0, 0};
    if (engine::Camera* cam = data.RenderingCam.get()) {
        const engine::Vector3 s = cam->WorldToViewportPoint(data.StartWorldPos);
        const engine::Vector3 e = cam->WorldToViewportPoint(data.EndWorldPos);
        // On a 450 x 800 overlay a viewport point of (0.75, 0.75) becomes (337.5, 600).
        start = {s.x * size.x, s.y * size.y};
        end = {e.x * size.x, e.y * size.y};
    }
    // Placed at once, because the movement itself writes no position until it updates.
    hand->set_anchoredPosition(start);

    // Copied out because data is a reference and the loop outlives this call. The captured this is
    // covered by the self check made before each later round.
    const float time = data.Time;
    const bool drag = data.HandActionType == HandMovementData::HandActionTypes::Drag;
    Movement movement;
    if (drag)
        movement = [this, time](engine::Vector2 a, engine::Vector2 b) -> engine::TweenDescr& {
            return DragMovement(a, b, time);
        };
    else
        movement = [this, time](engine::Vector2 a, engine::Vector2 b) -> engine::TweenDescr& {
            return BasicMovement(a, b, time);
        };
    const float pause = drag ? kDragPauseSeconds : 0.f;

    switch (data.LoopType) {
        case HandMovementData::LoopTypes::None:
            // A single run uses the plain movement even for a drag, so there is no pause, second
            // press or release.
            Keep(BasicMovement(start, end, time));
            return;
        case HandMovementData::LoopTypes::Normal:
            StartLoopTween(start, end, movement, pause, false);
            return;
        case HandMovementData::LoopTypes::PingPong:
            StartLoopTween(start, end, movement, pause, true);
            return;
    }
    engine::Log::Error("ArgumentOutOfRangeException: TutorialHandOverlayUI.DoHandMovement: "
                       "loop type {} is not None, Normal or PingPong",
                       static_cast<int>(data.LoopType));
}

void TutorialHandOverlayUI::HideHand() {
    CancelStep();
    if (auto* hand = _handTransform.get()) hand->gameObject()->SetActive(false);
}

void TutorialHandOverlayUI::OnBeforeClose() { CancelStep(); }

void TutorialHandOverlayUI::Reflect(engine::Fields& f) {
    OverlayUI::Reflect(f);
    f.Field("_handTransform", _handTransform);
    f.Field("_handAnimator", _handAnimator);
    f.Field("_handGraphics", _handGraphics);
}

}  // namespace UI::Overlays
