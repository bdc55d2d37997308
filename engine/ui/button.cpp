/*
 * Turns pointer events into a pressed and a hovered flag, and those flags into a tint on the
 * target graphic. The pointer handlers that change a flag end in UpdateTint, which picks the
 * colour afresh from the current state. A click takes another path: it goes to Press, which asks
 * IsInteractable before it invokes onClick.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Button);

void ButtonClickedEvent::Invoke() const {
    InvokeAll(bindings);
    Raise();
}

void Button::ColorBlock::Reflect(Fields& f) {
    f.Field("normalColor", normalColor);
    f.Field("highlightedColor", highlightedColor);
    f.Field("pressedColor", pressedColor);
    f.Field("disabledColor", disabledColor);
    f.Field("colorMultiplier", colorMultiplier);
}

void Button::set_interactable(bool v) {
    interactable_ = v;
    // Drops a press in progress, so that turning the button back on with the pointer still down
    // doesn't show it as pressed.
    if (!v) pressed_ = false;
    UpdateTint();
}

bool Button::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::EffectiveInteractable(gameObject());
}

Graphic* Button::targetGraphic() const {
    if (Graphic* g = targetGraphic_.get()) return g;
    return GetComponent<Graphic>();
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    pressed_ = true;
    UpdateTint();
}

void Button::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    // Released without asking IsInteractable, so a button blocked in the middle of a press doesn't
    // keep the flag.
    pressed_ = false;
    UpdateTint();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    UpdateTint();
}

void Button::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    UpdateTint();
}

void Button::UpdateTint() {
    Graphic* g = targetGraphic();
    if (!g) return;
    Color c = colors.normalColor;
    // The order is the priority: disabled wins over pressed, and pressed over hovered.
    if (!IsInteractable())
        c = colors.disabledColor;
    else if (pressed_)
        c = colors.pressedColor;
    else if (hovered_)
        c = colors.highlightedColor;
    // The multiplier scales alpha too: at 0.5 the default disabled alpha of 0.502 becomes 0.251.
    float m = colors.colorMultiplier;
    g->set_tint({c.r * m, c.g * m, c.b * m, c.a * m});
}

void Button::Reflect(Fields& f) {
    f.Field("interactable", interactable_);
    f.Field("targetGraphic", targetGraphic_);
    f.Field("colors", colors);
    f.Field("onClick", onClick.bindings);
}

void Button::OnEnable() {
    pressed_ = hovered_ = false;
    UpdateTint();
}

void Button::OnDisable() {
    pressed_ = hovered_ = false;
    // Bypasses UpdateTint, so the graphic is left white and not in a state colour.
    if (Graphic* g = targetGraphic()) g->set_tint(Color::White());
}

}  // namespace engine
