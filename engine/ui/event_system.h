#pragma once
// Pointer events: every frame, after Input, each finger (and the mouse) is ray cast against the
// interface first (the topmost raycast-target graphic under it, canvases in reverse drawing
// order) and then against the 3D world through the cameras that carry a PhysicsRaycaster. The
// object hit receives enter/exit as the finger moves over it; a press goes to the nearest
// object at or above the hit that handles it, and that pressed object receives the drag, the
// release and (if the finger is lifted over it) the click, wherever the finger has gone.
#include <functional>
#include <optional>
#include <vector>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/math/math.h"
#include "engine/math/ray.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/physics_raycaster.h"

namespace engine {

class Camera;

struct RaycastResult {
    Ref<GameObject> gameObject;
    float distance = 0;
    Vector3 worldPosition{0, 0, 0};
    Vector3 worldNormal{0, 0, 0};
    Vector2 screenPosition{0, 0};
    bool isValid() const { return static_cast<bool>(gameObject); }
};

struct PointerEventData {
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    int pointerId = 0;       // the finger id; the mouse is 0
    Vector2 position{0, 0};  // screen pixels, origin bottom-left
    Vector2 delta{0, 0};     // since the previous frame
    Vector2 pressPosition{0, 0};
    InputButton button = InputButton::Left;
    float clickTime = 0;
    int clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;

    Ref<GameObject> pointerEnter;  // the object under the pointer that received enter
    Ref<GameObject> pointerPress;  // the object that received the press
    // What pointerPress held before it last changed: after a release, the released object.
    Ref<GameObject> lastPress;
    Ref<GameObject> rawPointerPress;  // the object hit at the press, handler or not
    Ref<GameObject> pointerDrag;      // the object receiving drags
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // Objects entered, innermost first.
    std::vector<Ref<GameObject>> hovered;

    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
    // Every change of the pressed object goes through here so lastPress stays true.
    void SetPointerPress(GameObject* go) {
        if (pointerPress.get() == go) return;
        lastPress = pointerPress;
        pointerPress = go;
    }
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& eventData) = 0;
};

// A shape the built-in 3D pointer ray cast can hit when no physics ray cast is installed.
class IPointerRaycastTarget {
public:
    virtual ~IPointerRaycastTarget() = default;
    // Distance along the ray to the first hit, if any.
    virtual std::optional<float> RaycastPointer(const Ray& ray, float maxDistance) const = 0;
};

class EventSystem : public WorldSystem {
public:
    // The current world's event system (created on first use).
    static EventSystem* current();

    int Priority() const override { return -50; }  // after Input, in EarlyUpdate
    void OnPhase(Phase phase) override;

    // Movement (pixels) before a press becomes a drag.
    int pixelDragThreshold = 10;
    // When false, pointers are ignored.
    bool enabled = true;

    // The 3D ray cast: the nearest object hit along the ray within the layers of `layerMask`.
    // The physics module installs one; without it, objects with an IPointerRaycastTarget
    // component are tested.
    using WorldRaycaster = std::function<std::optional<RaycastResult>(
        const Ray& ray, float maxDistance, int layerMask)>;
    void SetWorldRaycaster(WorldRaycaster raycaster) { worldRaycaster_ = std::move(raycaster); }
    static void SetDefaultWorldRaycaster(WorldRaycaster raycaster);

    // Everything under a screen point, first the interface (topmost first), then the world.
    std::vector<RaycastResult> RaycastAll(const Vector2& screenPosition) const;
    // The first of them, if any.
    RaycastResult Raycast(const Vector2& screenPosition) const;
    // Whether the pointer (or, with -1, any pointer) is over an interface object.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    // Per-finger records (a copy of the live pointer data), or null when the finger is up.
    const PointerEventData* GetPointer(int pointerId) const;
    std::vector<int> ActivePointerIds() const;
    // As GetPointer, but a finger lifted in this frame still reads as it was left by its
    // release, so code running later in the same frame can see what the lift was about.
    const PointerEventData* GetLastPointerEventData(int pointerId) const;

    // Processes the current Input state now (the world calls it every frame).
    void Process();

private:
    struct Pointer {
        PointerEventData data;
        bool pressed = false;
        bool isMouse = false;
    };
    Pointer& GetOrCreate(int id, bool isMouse);
    void ProcessPress(Pointer& p, const Vector2& pos);
    void ProcessMoveAndDrag(Pointer& p);
    void ProcessRelease(Pointer& p);
    void HandleEnterExit(PointerEventData& data, GameObject* newTarget);
    std::vector<RaycastResult> RaycastUI(const Vector2& screenPosition) const;
    std::optional<RaycastResult> RaycastWorld(const Vector2& screenPosition) const;

    void RetireFinger(size_t index);

    std::vector<Pointer> pointers_;
    // Fingers lifted during the current frame, until the next Process.
    std::vector<PointerEventData> lifted_;
    WorldRaycaster worldRaycaster_;
    Ref<GameObject> lastPress_;
};

// Delivering events to handlers, as the event system does (exposed for relays and tests).
namespace ExecuteEvents {
// Calls `fn` on every live, enabled handler component of `go`; false when it has none.
template <typename H, typename F>
bool Execute(GameObject* go, F&& fn);
// The nearest object at or above `go` with a handler of that kind, or null.
template <typename H>
GameObject* GetEventHandler(GameObject* go);
// Execute on GetEventHandler(go); returns the object that handled it, or null.
template <typename H, typename F>
GameObject* ExecuteHierarchy(GameObject* go, F&& fn);
}  // namespace ExecuteEvents

}  // namespace engine

#include "engine/core/game_object.h"

namespace engine::ExecuteEvents {

namespace detail {
template <typename H>
bool IsLiveHandler(Component* c) {
    if (!dynamic_cast<H*>(c) || c->IsBeingDestroyed()) return false;
    auto* b = dynamic_cast<Behaviour*>(c);
    return !b || b->isActiveAndEnabled();
}
}  // namespace detail

template <typename H, typename F>
bool Execute(GameObject* go, F&& fn) {
    if (!go || !go->activeInHierarchy()) return false;
    // Snapshot by handle: a handler may add or destroy components while we deliver.
    std::vector<Ref<Component>> targets;
    for (auto& c : go->components())
        if (detail::IsLiveHandler<H>(c.get())) targets.emplace_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.get(); c && detail::IsLiveHandler<H>(c)) fn(dynamic_cast<H*>(c));
    return !targets.empty();
}

template <typename H>
GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        GameObject* g = t->gameObject();
        for (auto& c : g->components())
            if (detail::IsLiveHandler<H>(c.get())) return g;
    }
    return nullptr;
}

template <typename H, typename F>
GameObject* ExecuteHierarchy(GameObject* go, F&& fn) {
    GameObject* target = GetEventHandler<H>(go);
    if (!target) return nullptr;
    Execute<H>(target, std::forward<F>(fn));
    return target;
}

}  // namespace engine::ExecuteEvents
