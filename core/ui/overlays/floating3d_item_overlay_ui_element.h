#pragma once
// A tappable 3D element that drifts across the overlay plane, leg after leg, at a constant
// average speed and whatever the time scale. It either wanders to points inside the visible
// rectangle or bounces from border to border, never aiming at the border it reached last.
#include <functional>
#include <memory>
#include <optional>

#include "core/util/tween_wrapper.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/animation_curve.h"
#include "engine/math/math.h"
#include "engine/tween/ease.h"
#include "engine/ui/event_system.h"

namespace engine {
class SphereCollider;
}

namespace UI::Overlays {

class Floating3DItemOverlayUIElement : public engine::Script, public engine::IPointerDownHandler {
    ENGINE_COMPONENT(Floating3DItemOverlayUIElement)
public:
    enum class Edges : int32_t { Left = 1, Top = 2, Right = 4, Bottom = 8 };
    using Callback = std::function<void()>;

    void StartFloating();
    // The element stays where it is.
    void StopFloating();
    // Only a drift still under way restarts, inside the borders measured now.
    void UpdateFloating();
    void Disable();
    void Initialize() {}

    void FloatToRandomPosition(Callback onComplete);
    void FloatToPosition(const engine::Vector3& position, engine::Ease easing,
                         std::optional<float> customSpeed, Callback onComplete);
    void FloatToPosition(const engine::Vector3& position, const engine::AnimationCurve& easing,
                         std::optional<float> customSpeed, Callback onComplete);

    engine::Vector3 GetRandomPointOnEdgesOfRectangle();
    engine::Vector3 GetRandomPointInRectangle();

    void OnPointerDown(engine::PointerEventData& eventData) override;

    std::optional<Edges> LastContactEdge() const { return _lastContactEdge; }
    const Utilities::TweenWrapper* CurrentLeg() const { return _tweenWrapper.get(); }

    void Reflect(engine::Fields& f) override;

protected:
    virtual void OnTappedOnTheItem() = 0;
    virtual void OnHitToBorder() = 0;

    float _speed = 1.0f;
    engine::AnimationCurve _movementCurve;
    engine::Ref<engine::SphereCollider> _collider;
    bool _onlyBounceFromEdges = false;

private:
    void FloatLoop();
    void CancelLeg();
    float LegTime(const engine::Vector3& position, std::optional<float> customSpeed) const;
    void Keep(engine::TweenDescr& leg, Callback onComplete);

    std::shared_ptr<Utilities::TweenWrapper> _tweenWrapper;
    std::function<engine::Vector3()> _getRandomPos;
    std::optional<Edges> _lastContactEdge;
};

}  // namespace UI::Overlays
