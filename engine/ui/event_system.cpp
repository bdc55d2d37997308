/*
 * Turns touches and the mouse position into enter, exit, press, drag, click and drop calls on game
 * objects. OnPhase runs Process in EarlyUpdate; Process stores a fresh Raycast result in each
 * pointer's record, then passes the record to the press, move or release step that fits the touch
 * phase. Records in pointers_ last from frame to frame, so the press step decides which objects
 * later drags and releases go to. A lifted finger's record moves to lifted_ and can be read there
 * until the next Process.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/statics.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/physics_raycaster.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {
// Built on first call, so the default can be installed before any EventSystem exists. It is shared
// by the systems that have no ray cast of their own.
EventSystem::WorldRaycaster& DefaultRaycaster() {
    static EventSystem::WorldRaycaster r;
    return r;
}
// Clicks in quick succession on the same object count up.
constexpr float kMultiClickSeconds = 0.3f;

// Climbs from a and returns the first object on the way that b is a child of. Null when either is
// null or no ancestor is shared; the loops in HandleEnterExit then run to the top of the
// hierarchy.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (Transform* t = a->transform(); t; t = t->parent())
        if (b->transform()->IsChildOf(t)) return t->gameObject();
    return nullptr;
}
}  // namespace

// The physics module installs its ray cast for the life of the process.
void EventSystem::SetDefaultWorldRaycaster(WorldRaycaster raycaster) {
    DefaultRaycaster() = std::move(raycaster);
}

EventSystem* EventSystem::current() {
    World* w = World::Current();
    return w ? &w->GetSystem<EventSystem>() : nullptr;
}

void EventSystem::OnPhase(Phase phase) {
    if (phase == Phase::EarlyUpdate) Process();
}

// Walks canvases and their graphics backwards through draw order, so the front entry is the one
// Raycast picks.
std::vector<RaycastResult> EventSystem::RaycastUI(const Vector2& pos) const {
    std::vector<RaycastResult> out;
    auto canvases = Canvas::AllActive();
    // Last drawn is on top: overlays before camera canvases before world canvases.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* canvas = *it;
        // Only a disabled raycaster opts a canvas out; a canvas without the component still takes
        // hits.
        if (auto* gr = canvas->GetComponent<GraphicRaycaster>(); gr && !gr->enabled()) continue;
        auto graphics = canvas->GraphicsInDrawOrder();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            Graphic* graphic = *g;
            if (!graphic->raycastTarget || !graphic->isActiveAndEnabled()) continue;
            if (!graphic->ContainsScreenPoint(pos) || !graphic->IsUnmaskedAt(pos)) continue;
            if (!CanvasGroup::EffectiveBlocksRaycasts(graphic->gameObject())) continue;
            RaycastResult r;
            r.gameObject = graphic->gameObject();
            r.screenPosition = pos;
            r.worldPosition = graphic->transform()->position();
            // Depth along the camera's forward axis, not straight-line length: for a camera at the
            // origin facing +z, a graphic at (3, 0, 4) gets 4, not 5. It stays 0 without an event
            // camera, and the order of results does not depend on it.
            if (Camera* cam = canvas->EventCamera())
                r.distance = glm::dot(r.worldPosition - cam->transform()->position(),
                                      cam->transform()->forward());
            out.push_back(r);
        }
    }
    return out;
}

// The first camera from the front that hits something wins, even if a camera behind it would find
// a nearer object.
std::optional<RaycastResult> EventSystem::RaycastWorld(const Vector2& pos) const {
    auto cams = Camera::allCameras();
    // A ray cast set on this system wins over the process-wide default; both may be empty, which
    // is tested below.
    const WorldRaycaster& cast = worldRaycaster_ ? worldRaycaster_ : DefaultRaycaster();
    // The camera drawn last (highest depth) is in front.
    for (auto it = cams.rbegin(); it != cams.rend(); ++it) {
        Camera* cam = *it;
        auto* pr = cam->GetComponent<PhysicsRaycaster>();
        if (!pr || !pr->isActiveAndEnabled()) continue;
        Rect px = cam->pixelRect();
        if (!px.Contains(pos)) continue;
        Ray ray = cam->ScreenPointToRay({pos.x, pos.y, 0});
        float maxDistance = cam->farClipPlane - cam->nearClipPlane;
        // A layer must be in both masks: 0b1100 and 0b0110 leave 0b0100, so only layer 2 can be
        // hit.
        int mask = pr->eventMask & cam->cullingMask;
        std::optional<RaycastResult> hit;
        if (cast) {
            hit = cast(ray, maxDistance, mask);
        } else {
            // Built-in shapes, until a physics ray cast is installed.
            World* w = World::Current();
            // Without a world the loop gets an empty list, which leaves hit unset.
            for (GameObject* go : w ? w->AllObjects() : std::vector<GameObject*>{}) {
                if (!go->activeInHierarchy() || !((mask >> go->layer()) & 1)) continue;
                for (auto& c : go->components()) {
                    auto* target = dynamic_cast<IPointerRaycastTarget*>(c.get());
                    if (!target) continue;
                    // A target that is not a Behaviour has no enabled flag and is tested
                    // regardless.
                    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) continue;
                    auto d = target->RaycastPointer(ray, maxDistance);
                    // The strict comparison keeps the first object found when two are equally far.
                    if (d && (!hit || *d < hit->distance)) {
                        RaycastResult r;
                        r.gameObject = go;
                        r.distance = *d;
                        r.worldPosition = ray.GetPoint(*d);
                        hit = r;
                    }
                }
            }
        }
        // A result without an object counts as a miss, and the next camera is tried.
        if (hit && hit->gameObject) {
            // The ray cast is never given the screen point, so it is filled in here for both
            // kinds.
            hit->screenPosition = pos;
            return hit;
        }
    }
    return std::nullopt;
}

// Adds at most one world entry, since RaycastWorld stops at its first hit.
std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& pos) const {
    auto out = RaycastUI(pos);
    if (auto w = RaycastWorld(pos)) out.push_back(*w);
    return out;
}

// The world is not cast at all when the interface is hit. With no hit the result has a null
// gameObject, so isValid() is false.
RaycastResult EventSystem::Raycast(const Vector2& pos) const {
    auto ui = RaycastUI(pos);
    if (!ui.empty()) return ui.front();
    if (auto w = RaycastWorld(pos)) return *w;
    return {};
}

// A negative id matches every pointer. Hits in the 3D world also fill pointerEnter, so they count
// here too.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (auto& p : pointers_)
        if ((pointerId < 0 || p.data.pointerId == pointerId) && p.data.pointerEnter) return true;
    return false;
}

// The address points into pointers_, so it holds only until a record is added or removed.
const PointerEventData* EventSystem::GetPointer(int pointerId) const {
    for (auto& p : pointers_)
        if (p.data.pointerId == pointerId) return &p.data;
    return nullptr;
}

std::vector<int> EventSystem::ActivePointerIds() const {
    std::vector<int> ids;
    for (auto& p : pointers_) ids.push_back(p.data.pointerId);
    return ids;
}

const PointerEventData* EventSystem::GetLastPointerEventData(int pointerId) const {
    if (const PointerEventData* live = GetPointer(pointerId)) return live;
    for (auto& d : lifted_)
        if (d.pointerId == pointerId) return &d;
    return nullptr;
}

// Copies the record before erasing it. The erase moves later records down one place, so references
// to them and their old indexes no longer fit.
void EventSystem::RetireFinger(size_t index) {
    lifted_.push_back(pointers_[index].data);
    pointers_.erase(pointers_.begin() + static_cast<std::ptrdiff_t>(index));
}

// isMouse is used only for a new record. Adding one may move the whole vector, so references taken
// earlier must be looked up again.
EventSystem::Pointer& EventSystem::GetOrCreate(int id, bool isMouse) {
    for (auto& p : pointers_)
        if (p.data.pointerId == id) return p;
    Pointer p;
    p.data.pointerId = id;
    p.isMouse = isMouse;
    pointers_.push_back(std::move(p));
    return pointers_.back();
}

// Moves the hover from the old object to newTarget, telling only the objects below their common
// ancestor. Going from A to B under the same Panel, A gets exit and B gets enter, while Panel
// hears nothing.
void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* newTarget) {
    auto& hovered = data.hovered;
    auto exitAll = [&] {
        // Loops over a copy because hovered is emptied first; exit handlers then see an empty
        // list.
        auto list = hovered;
        hovered.clear();
        for (auto& h : list)
            if (GameObject* g = h.get())
                ExecuteEvents::Execute<IPointerExitHandler>(
                    g, [&](IPointerExitHandler* x) { x->OnPointerExit(data); });
    };
    // A null pointerEnter may mean that the hovered object was destroyed. Its ancestors can still
    // be in hovered and must get their exit before the new chain is entered.
    if (!newTarget || !data.pointerEnter) {
        exitAll();
        if (!newTarget) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    GameObject* old = data.pointerEnter.get();
    if (old == newTarget) return;
    GameObject* root = CommonRoot(old, newTarget);
    if (old) {
        for (Transform* t = old->transform(); t && t->gameObject() != root; t = t->parent()) {
            GameObject* g = t->gameObject();
            ExecuteEvents::Execute<IPointerExitHandler>(
                g, [&](IPointerExitHandler* x) { x->OnPointerExit(data); });
            // Also drops handles whose objects are gone.
            hovered.erase(
                std::remove_if(hovered.begin(), hovered.end(),
                               [g](const Ref<GameObject>& r) { return !r || r.get() == g; }),
                hovered.end());
        }
    }
    // Set before the enter calls, so handlers already read the new object from the data.
    data.pointerEnter = newTarget;
    std::vector<GameObject*> entered;
    // The chain is collected before any handler runs, so reparenting in a handler does not change
    // who is entered.
    for (Transform* t = newTarget->transform(); t && t->gameObject() != root; t = t->parent())
        entered.push_back(t->gameObject());
    for (GameObject* g : entered) {
        ExecuteEvents::Execute<IPointerEnterHandler>(
            g, [&](IPointerEnterHandler* x) { x->OnPointerEnter(data); });
        hovered.emplace_back(g);
    }
}

void EventSystem::ProcessPress(Pointer& p, const Vector2& pos) {
    PointerEventData& d = p.data;
    GameObject* over = d.pointerCurrentRaycast.gameObject.get();
    d.eligibleForClick = true;
    d.delta = {0, 0};
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = pos;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    // A new finger has entered nothing yet, so its enter goes out here, ahead of the down event.
    if (d.pointerEnter.get() != over) HandleEnterExit(d, over);

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        over, [&](IPointerDownHandler* h) { h->OnPointerDown(d); });
    // Lets an object that handles only clicks count as pressed; otherwise the release could not
    // click it.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);

    World* w = World::Current();
    float now = w ? static_cast<float>(w->time().unscaledTime) : 0.f;
    // A mouse that presses one object at 1.0, 1.2 and 1.6 seconds gets counts 1, 2 and 1, as the
    // last gap of 0.4 is over the limit.
    if (pressed && pressed == lastPress_.get() && now - d.clickTime < kMultiClickSeconds)
        ++d.clickCount;
    else
        d.clickCount = 1;
    d.clickTime = now;
    lastPress_ = pressed;

    d.SetPointerPress(pressed);
    d.rawPointerPress = over;
    // The drag receiver is fixed at the press and may be a different object from the pressed one,
    // such as a parent further up.
    d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    p.pressed = true;
    // Comes before any movement, so the receiver can clear useDragThreshold, which each press sets
    // back to true.
    if (GameObject* drag = d.pointerDrag.get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler* h) { h->OnInitializePotentialDrag(d); });
}

void EventSystem::ProcessMoveAndDrag(Pointer& p) {
    PointerEventData& d = p.data;
    GameObject* over = d.pointerCurrentRaycast.gameObject.get();
    if (d.pointerEnter.get() != over) HandleEnterExit(d, over);
    // A finger that rests sends no drag, though its hover was still updated above.
    if (!p.pressed || !d.IsPointerMoving()) return;
    GameObject* drag = d.pointerDrag.get();
    if (!drag) return;
    if (!d.dragging) {
        Vector2 moved = d.position - d.pressPosition;
        float th = float(pixelDragThreshold);
        // Compares squares to avoid a root: with a threshold of 10, a move of (6, 8) gives 100 and
        // starts the drag, while (5, 0) gives 25 and does not.
        if (!d.useDragThreshold || glm::dot(moved, moved) >= th * th) {
            ExecuteEvents::Execute<IBeginDragHandler>(
                drag, [&](IBeginDragHandler* h) { h->OnBeginDrag(d); });
            // Set after the call, so OnBeginDrag still reads false; the first OnDrag follows in
            // the same frame.
            d.dragging = true;
        }
    }
    if (!d.dragging) return;
    // A drag taken over by another object ends the press on the pressed one.
    if (d.pointerPress && d.pointerPress.get() != drag) {
        ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.get(),
                                                  [&](IPointerUpHandler* h) { h->OnPointerUp(d); });
        d.eligibleForClick = false;
        d.SetPointerPress(nullptr);
        d.rawPointerPress = nullptr;
    }
    // Read again, since a handler above may have destroyed the receiver or cleared it.
    if (GameObject* g = d.pointerDrag.get())
        ExecuteEvents::Execute<IDragHandler>(g, [&](IDragHandler* h) { h->OnDrag(d); });
}

// Sends up, then click or drop, then end of drag.
void EventSystem::ProcessRelease(Pointer& p) {
    PointerEventData& d = p.data;
    GameObject* over = d.pointerCurrentRaycast.gameObject.get();
    if (GameObject* pressed = d.pointerPress.get())
        ExecuteEvents::Execute<IPointerUpHandler>(pressed,
                                                  [&](IPointerUpHandler* h) { h->OnPointerUp(d); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // Fetched again because OnPointerUp may have destroyed the object.
    GameObject* pressed = d.pointerPress.get();
    // A click needs the release to lead to the same object as the press. A drop is tried only when
    // there was no click.
    if (pressed && pressed == clickHandler && d.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(
            pressed, [&](IPointerClickHandler* h) { h->OnPointerClick(d); });
    } else if (d.pointerDrag && d.dragging) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, [&](IDropHandler* h) { h->OnDrop(d); });
    }
    d.eligibleForClick = false;
    d.SetPointerPress(nullptr);
    d.rawPointerPress = nullptr;
    // The press is already cleared here, but dragging stays true until OnEndDrag returns.
    if (GameObject* drag = d.pointerDrag.get(); drag && d.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler* h) { h->OnEndDrag(d); });
    d.dragging = false;
    d.pointerDrag = nullptr;
    p.pressed = false;
}

void EventSystem::Process() {
    // Cleared before the enabled check, so old lifts do not linger while the system is off.
    lifted_.clear();
    if (!enabled) return;
    World* w = World::Current();
    if (!w) return;
    InputSystem& input = w->GetSystem<InputSystem>();
    // Copies: handlers may inject input or change the touches while we deliver.
    std::vector<Touch> touches = input.touches();
    std::vector<int> seen;

    for (const Touch& t : touches) {
        seen.push_back(t.fingerId);
        bool isMouse = input.mousePresent && t.fingerId == 0;
        Pointer& ref = GetOrCreate(t.fingerId, isMouse);
        int id = t.fingerId;
        ref.data.position = t.position;
        ref.data.delta = t.deltaPosition;
        ref.data.button = PointerEventData::InputButton::Left;
        ref.data.pointerCurrentRaycast = Raycast(t.position);

        // Delivery may add pointers (a handler injecting input never does so synchronously,
        // but stay safe): find the record again by id after each step.
        auto rec = [&]() -> Pointer* {
            for (auto& p : pointers_)
                if (p.data.pointerId == id) return &p;
            return nullptr;
        };
        switch (t.phase) {
            case TouchPhase::Began:
                // A new touch on a record still held ends the old press first, so each down is
                // paired with its release.
                if (ref.pressed) ProcessRelease(ref);
                if (Pointer* p = rec()) ProcessPress(*p, t.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (Pointer* p = rec()) ProcessMoveAndDrag(*p);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (Pointer* p = rec()) {
                    ProcessRelease(*p);
                    // A lifted finger leaves whatever it was over; a mouse stays and hovers.
                    if (!p->isMouse) HandleEnterExit(p->data, nullptr);
                }
                if (Pointer* p = rec(); p && !p->isMouse)
                    RetireFinger(static_cast<size_t>(p - pointers_.data()));
                break;
        }
    }

    // Fingers that vanished without a lift (multi-touch switched off, a cancel) are released.
    for (size_t i = 0; i < pointers_.size();) {
        Pointer& p = pointers_[i];
        bool present = std::find(seen.begin(), seen.end(), p.data.pointerId) != seen.end();
        // An idle mouse is absent from the touches as a matter of course, so its record is kept
        // for hovering.
        if (present || (p.isMouse && !p.pressed)) {
            ++i;
            continue;
        }
        if (p.pressed) ProcessRelease(p);
        if (!p.isMouse) {
            HandleEnterExit(p.data, nullptr);
            RetireFinger(i);
        } else {
            ++i;
        }
    }

    // A mouse with no button down hovers.
    bool mouseTouching = std::find(seen.begin(), seen.end(), 0) != seen.end();
    if (input.mousePresent && !mouseTouching) {
        Pointer& p = GetOrCreate(0, true);
        p.isMouse = true;
        Vector2 pos = input.mousePosition;
        // Must be computed before position is overwritten. A new record starts at (0, 0), so its
        // first delta is the whole position.
        p.data.delta = pos - p.data.position;
        p.data.position = pos;
        p.data.pointerCurrentRaycast = Raycast(pos);
        GameObject* over = p.data.pointerCurrentRaycast.gameObject.get();
        if (p.data.pointerEnter.get() != over) HandleEnterExit(p.data, over);
    }
}

}  // namespace engine
