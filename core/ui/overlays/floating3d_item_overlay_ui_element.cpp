/*
 * Drives the drift as a chain of tweens: a picker supplies a target, the leg lasts distance over
 * speed, and its completion callback starts the next leg. The targets come from the static corners
 * of Floating3DItemOverlayUIsHandler, so those must be measured before a drift starts. The current
 * leg is held in _tweenWrapper, and stopping, disabling and restarting all work by cancelling it.
 */
#include "core/ui/overlays/floating3d_item_overlay_ui_element.h"

#include "core/ui/overlays/floating3d_item_overlay_uis_handler.h"
#include "core/util/l_tween_extension.h"
#include "core/util/random.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/sphere_collider.h"
#include "engine/tween/tween.h"

namespace UI::Overlays {

ENGINE_REGISTER_COMPONENT(Floating3DItemOverlayUIElement);

using Handler = Floating3DItemOverlayUIsHandler;

void Floating3DItemOverlayUIElement::CancelLeg() {
    if (_tweenWrapper) _tweenWrapper->Cancel(false);
}

void Floating3DItemOverlayUIElement::StartFloating() {
    gameObject()->SetActive(true);
    CancelLeg();
    // The flag is read once per start here, so changing it during a drift has no effect until the
    // next StartFloating.
    if (_onlyBounceFromEdges)
        _getRandomPos = [this] { return GetRandomPointOnEdgesOfRectangle(); };
    else
        _getRandomPos = [this] { return GetRandomPointInRectangle(); };
    FloatLoop();
}

void Floating3DItemOverlayUIElement::FloatLoop() {
    // The callback runs long after this call has returned, so it holds a Ref and tests it before
    // touching the element.
    engine::Ref<Floating3DItemOverlayUIElement> self(this);
    FloatToPosition(_getRandomPos(), _movementCurve, std::nullopt, [self] {
        if (!self) return;
        // The next leg is picked before the hit is reported. Inside OnHitToBorder,
        // _lastContactEdge therefore already names the border aimed at next, and a StopFloating
        // there cancels the new leg.
        self->FloatLoop();
        if (self->_onlyBounceFromEdges) self->OnHitToBorder();
    });
}

void Floating3DItemOverlayUIElement::FloatToRandomPosition(Callback onComplete) {
    // A picker left by StartFloating is kept. The one made here reads the flag on every call
    // instead.
    if (!_getRandomPos)
        _getRandomPos = [this] {
            return _onlyBounceFromEdges ? GetRandomPointOnEdgesOfRectangle()
                                        : GetRandomPointInRectangle();
        };
    FloatToPosition(_getRandomPos(), _movementCurve, std::nullopt, std::move(onComplete));
}

// Seconds for a leg from the current world position: 3 units at speed 1.5 take 2. A zero or
// negative speed gives 0 instead of a division.
float Floating3DItemOverlayUIElement::LegTime(const engine::Vector3& position,
                                              std::optional<float> customSpeed) const {
    const float speed = customSpeed ? *customSpeed : _speed;
    const float distance = engine::Vec3::Distance(transform()->position(), position);
    return speed > 0.f ? distance / speed : 0.f;
}

void Floating3DItemOverlayUIElement::Keep(engine::TweenDescr& leg, Callback onComplete) {
    leg.SetIgnoreTimeScale(true);
    if (onComplete) leg.SetOnComplete(std::move(onComplete));
    _tweenWrapper = Utilities::LTweenExtension::GetWrapped(leg, gameObject());
}

void Floating3DItemOverlayUIElement::FloatToPosition(const engine::Vector3& position,
                                                     engine::Ease easing,
                                                     std::optional<float> customSpeed,
                                                     Callback onComplete) {
    auto& leg = engine::Tween::Move(gameObject(), position, LegTime(position, customSpeed));
    leg.SetEase(easing);
    Keep(leg, std::move(onComplete));
}

void Floating3DItemOverlayUIElement::FloatToPosition(const engine::Vector3& position,
                                                     const engine::AnimationCurve& easing,
                                                     std::optional<float> customSpeed,
                                                     Callback onComplete) {
    auto& leg = engine::Tween::Move(gameObject(), position, LegTime(position, customSpeed));
    // An unauthored curve leaves the leg linear.
    if (easing.length() > 0) leg.SetEase(easing);
    Keep(leg, std::move(onComplete));
}

engine::Vector3 Floating3DItemOverlayUIElement::GetRandomPointInRectangle() {
    const engine::Vector3& tl = Handler::ViewportTopLeft;
    const engine::Vector3& br = Handler::ViewportBottomRight;
    const float x = Utilities::Random::Range(tl.x, br.x);
    // World y grows upwards, so the bottom corner is the lower bound.
    const float y = Utilities::Random::Range(br.y, tl.y);
    return {x, y, tl.z};
}

engine::Vector3 Floating3DItemOverlayUIElement::GetRandomPointOnEdgesOfRectangle() {
    const float r = Utilities::Random::Value();
    // Half the collider's width keeps the whole element inside the border; without a collider its
    // centre goes right up to it.
    const float m = _collider ? _collider->bounds().size().x * 0.5f : 0.f;
    // One draw yields two choices, from the parity of its hundredths and of its thousandths. For
    // 0.375, 37 is odd and 375 is odd, which means Left.
    const int a = static_cast<int>(r * 100.f) % 2;
    const int b = static_cast<int>(r * 1000.f) % 2;

    Edges edge = a == 0 ? (b == 0 ? Edges::Bottom : Edges::Top)
                        : (b == 0 ? Edges::Right : Edges::Left);
    // A repeated edge is swapped for a neighbouring one, so two picks in a row never match. Before
    // the first pick the optional is empty and the drawn edge stands.
    if (_lastContactEdge == edge) {
        switch (edge) {
            case Edges::Bottom: edge = Edges::Right; break;
            case Edges::Top: edge = Edges::Left; break;
            case Edges::Right: edge = Edges::Bottom; break;
            case Edges::Left: edge = Edges::Top; break;
        }
    }

    const engine::Vector3& T = Handler::ViewportTopLeft;
    const engine::Vector3& B = Handler::ViewportBottomRight;
    engine::Vector3 p{0, 0, B.z};
    switch (edge) {
        case Edges::Bottom:
            p.x = Utilities::Random::Range(T.x + m, B.x - m);
            p.y = B.y + m;
            break;
        case Edges::Top:
            p.x = Utilities::Random::Range(T.x + m, B.x - m);
            p.y = T.y - m;
            break;
        case Edges::Right:
            p.x = B.x - m;
            p.y = Utilities::Random::Range(B.y + m, T.y - m);
            break;
        case Edges::Left:
            p.x = T.x + m;
            p.y = Utilities::Random::Range(B.y + m, T.y - m);
            break;
    }
    // Recorded when the target is picked, not when the element arrives there.
    _lastContactEdge = edge;
    return p;
}

void Floating3DItemOverlayUIElement::StopFloating() { CancelLeg(); }

void Floating3DItemOverlayUIElement::Disable() {
    CancelLeg();
    gameObject()->SetActive(false);
}

void Floating3DItemOverlayUIElement::UpdateFloating() {
    // Without this test a stopped or disabled element would come back, because StartFloating
    // activates the object.
    if (!_tweenWrapper || !_tweenWrapper->HasActiveTween()) return;
    _tweenWrapper->Cancel(false);
    StartFloating();
}

void Floating3DItemOverlayUIElement::OnPointerDown(engine::PointerEventData&) {
    OnTappedOnTheItem();
}

void Floating3DItemOverlayUIElement::Reflect(engine::Fields& f) {
    Script::Reflect(f);
    f.Field("_speed", _speed);
    f.Field("_movementCurve", _movementCurve);
    f.Field("_collider", _collider);
    f.Field("_onlyBounceFromEdges", _onlyBounceFromEdges);
}

}  // namespace UI::Overlays
