#pragma once
// A button: a press and release on it (a click) raises onClick, first its authored bindings to
// named operations, then the listeners added in code. It does nothing while not interactable,
// itself or through a canvas group above it.
#include <vector>

#include "engine/content/binding.h"
#include "engine/core/event.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace engine {

// A click event: code listeners (Add/Remove from Event<>) plus authored bindings.
class ButtonClickedEvent : public Event<> {
public:
    template <typename... A>
    EventToken AddListener(A&&... a) {
        return Add(std::forward<A>(a)...);
    }
    template <typename... A>
    bool RemoveListener(A&&... a) {
        return Remove(std::forward<A>(a)...);
    }
    // Code listeners only; the authored bindings stay, as a scene's bindings should.
    void RemoveAllListeners() { Clear(); }
    int GetPersistentEventCount() const { return static_cast<int>(bindings.size()); }
    // Bindings first, then listeners.
    void Invoke() const;

    // Authored calls of named operations.
    std::vector<OperationBinding> bindings;
};

class Button : public Behaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
    ENGINE_COMPONENT(Button)
public:
    ButtonClickedEvent onClick;

    bool interactable() const { return interactable_; }
    void set_interactable(bool v);
    // Interactable, active, enabled, and no canvas group above forbids it.
    bool IsInteractable() const;

    // The graphic tinted by the button's state (its own Graphic unless authored).
    Graphic* targetGraphic() const;
    void set_targetGraphic(Graphic* g) { targetGraphic_ = g; }
    struct ColorBlock {
        Color normalColor{1, 1, 1, 1};
        Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
        Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
        Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
        float colorMultiplier = 1.f;
        void Reflect(Fields& f);
    } colors;

    // What a click does, callable from code.
    void Press();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerClick(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateTint();
    bool interactable_ = true;
    bool pressed_ = false;
    bool hovered_ = false;
    Ref<Graphic> targetGraphic_;
};

}  // namespace engine
