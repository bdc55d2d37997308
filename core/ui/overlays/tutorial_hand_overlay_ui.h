#pragma once
// An animated hand that shows where to tap or drag: two world points projected onto the screen,
// the gesture looped until the tutorial manager hides it. Its movements run on game time, so it
// stands still while the game is paused.
#include <functional>
#include <memory>
#include <vector>

#include "core/ui/overlay_ui.h"
#include "core/ui/overlays/hand_movement_data.h"
#include "core/util/tween_wrapper.h"
#include "engine/math/math.h"

namespace engine {
class Animator;
class Graphic;
class RectTransform;
class TweenDescr;
}  // namespace engine

namespace UI::Overlays {

class TutorialHandOverlayUI : public OverlayUI {
    ENGINE_COMPONENT(TutorialHandOverlayUI)
public:
    static constexpr float kDragPauseSeconds = 1.f;

    void DoHandMovement(const Managers::HandMovementData& data);
    void HideHand();

    // The step now running (a movement or a pause).
    const Utilities::TweenWrapper* CurrentStep() const { return _tweenWrapper.get(); }

    void Reflect(engine::Fields& f) override;

protected:
    void OnInitialize() override;
    void OnBeforeOpen(const std::any&) override {}
    void OnAfterOpen(const std::any&) override {}
    void OnBeforeClose() override;
    void OnAfterClose() override {}

private:
    using Movement = std::function<engine::TweenDescr&(engine::Vector2 from, engine::Vector2 to)>;

    engine::TweenDescr& BasicMovement(engine::Vector2 from, engine::Vector2 to, float time);
    engine::TweenDescr& DragMovement(engine::Vector2 from, engine::Vector2 to, float time);
    void StartLoopTween(engine::Vector2 from, engine::Vector2 to, Movement movement, float pause,
                        bool pingPong);
    void Keep(engine::TweenDescr& step);
    void CancelStep();
    void OnRewardedGameOpening();
    void OnRewardedGameClosed();
    void SetGraphicsEnabled(bool value);

    engine::Ref<engine::RectTransform> _handTransform;
    engine::Ref<engine::Animator> _handAnimator;
    std::vector<engine::Ref<engine::Graphic>> _handGraphics;
    std::shared_ptr<Utilities::TweenWrapper> _tweenWrapper;
};

}  // namespace UI::Overlays
