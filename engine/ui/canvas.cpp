/*
 * Places root canvases for the screen or a camera and lists canvases and graphics in drawing
 * order. The setters for mode, camera, distance and scale store their value and call
 * UpdatePlacement, which sizes the rectangle in canvas units and passes a world position, rotation
 * and scale to SetWorldPlacement. OnEnable registers the canvas with the UISystem, whose list
 * AllActive filters and sorts, and takes the serial that breaks ties there.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/component_walk.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Canvas);

const EnumTable& EnumNames<RenderMode>::Get() {
    static const EnumTable t{{{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2}}};
    return t;
}

namespace {
// Lower ranks draw first. The enum's own values run the other way, with the overlay at 0, so they
// can't serve as the sort key.
int ModeRank(RenderMode m) {
    switch (m) {
    case RenderMode::WorldSpace: return 0;
    case RenderMode::ScreenSpaceCamera: return 1;
    case RenderMode::ScreenSpaceOverlay: return 2;
    }
    return 2;
}

// Converts a wanted world placement into local values under the parent. Each value is written only
// if it differs, so placing an unmoved canvas again every frame needn't touch its transform.
void SetWorldPlacement(RectTransform* rt, const Vector3& position, const Quaternion& rotation,
                       float scale) {
    Vector3 local = position;
    Quaternion localRot = rotation;
    Vector3 localScale(scale, scale, scale);
    if (Transform* p = rt->parent()) {
        local = p->InverseTransformPoint(position);
        localRot = glm::normalize(glm::inverse(p->rotation()) * rotation);
        Vector3 ps = p->lossyScale();
        // Divides out the parent's scale: a wanted 0.5 under a parent scaled by 2 becomes 0.25. An
        // axis the parent has flattened to 0 keeps the plain scale, which avoids a division by
        // zero.
        localScale = {ps.x != 0 ? scale / ps.x : scale, ps.y != 0 ? scale / ps.y : scale,
                      ps.z != 0 ? scale / ps.z : scale};
    }
    if (rt->localRotation() != localRot) rt->set_localRotation(localRot);
    if (rt->localScale() != localScale) rt->set_localScale(localScale);
    if (rt->anchoredPosition3D() != local) rt->set_anchoredPosition3D(local);
}
}  // namespace

void Canvas::set_renderMode(RenderMode mode) {
    renderMode_ = mode;
    UpdatePlacement();
}

Camera* Canvas::worldCamera() const { return worldCamera_.get(); }
void Canvas::set_worldCamera(Camera* camera) {
    worldCamera_ = camera;
    UpdatePlacement();
}
void Canvas::set_planeDistance(float d) {
    planeDistance_ = d;
    UpdatePlacement();
}
void Canvas::set_scaleFactor(float f) {
    // Written as a negation so that NaN is caught along with zero and negatives; UpdatePlacement
    // divides by this value.
    if (!(f > 0)) f = 1.f;
    if (f == scaleFactor_) return;
    scaleFactor_ = f;
    UpdatePlacement();
}

RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (ui_detail::AnyComponent<Canvas>(t->gameObject(), [](Canvas* c) { return c->enabled(); }))
            return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        ui_detail::AnyComponent<Canvas>(t->gameObject(), [&](Canvas* c) {
            // The walk goes on to the top, so the last enabled canvas found, the outermost one,
            // wins.
            if (c->enabled()) root = c;
            return c->enabled();
        });
    return root;
}

std::vector<Canvas*> Canvas::AllActive() {
    std::vector<Canvas*> out;
    World* w = World::Current();
    UISystem* sys = w ? w->FindSystem<UISystem>() : nullptr;
    if (!sys) return out;
    for (Canvas* c : sys->Canvases())
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        int ra = ModeRank(a->renderMode_), rb = ModeRank(b->renderMode_);
        if (ra != rb) return ra < rb;
        if (a->sortingOrder_ != b->sortingOrder_) return a->sortingOrder_ < b->sortingOrder_;
        // The serial makes the canvas enabled later draw later, and so on top, when mode and
        // sorting order are equal.
        return a->enableSerial_ < b->enableSerial_;
    });
    return out;
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
    std::vector<Graphic*> out;
    // A disabled nested canvas hides its subtree.
    std::vector<Transform*> stack{transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject* go = t->gameObject();
        if (!go->activeInHierarchy()) continue;
        // This canvas itself is exempt, so its graphics are listed even while it is disabled.
        if (t != transform() &&
            ui_detail::AnyComponent<Canvas>(go, [](Canvas* c) { return !c->enabled(); }))
            continue;
        ui_detail::AnyComponent<Graphic>(go, [&](Graphic* g) {
            if (g->enabled()) out.push_back(g);
            return false;
        });
        // Pushed last to first because the stack pops from the end: with children A and B, A and
        // its whole subtree come out before B.
        for (int i = t->childCount(); i-- > 0;) stack.push_back(t->GetChild(i));
    }
    return out;
}

// Null also for a camera canvas without a camera, which UpdatePlacement lays out as an overlay.
Camera* Canvas::EventCamera() const {
    switch (renderMode_) {
    case RenderMode::ScreenSpaceOverlay: return nullptr;
    case RenderMode::ScreenSpaceCamera: return worldCamera();
    case RenderMode::WorldSpace: return worldCamera() ? worldCamera() : Camera::main();
    }
    return nullptr;
}

Vector2 Canvas::WorldToScreen(const Vector3& world) const {
    if (Camera* cam = EventCamera()) {
        Vector3 s = cam->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Without a camera the canvas lies in pixel coordinates already, so dropping z is enough.
    return {world.x, world.y};
}

void Canvas::UpdatePlacement() {
    RectTransform* rt = rectTransform();
    if (!rt || !gameObject() || !isRootCanvas()) return;
    // Comes before the world-space return, so a scaler sets the factor in that mode too. The field
    // is assigned directly because set_scaleFactor would call back into this method.
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled()) {
        float f = scaler->ComputeScaleFactor(float(Screen::width()), float(Screen::height()));
        scaleFactor_ = f > 0 ? f : 1.f;
    }
    if (renderMode_ == RenderMode::WorldSpace) return;

    float w = float(Screen::width()), h = float(Screen::height());
    Camera* cam = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera() : nullptr;
    if (cam) {
        w = float(cam->pixelWidth());
        h = float(cam->pixelHeight());
    }
    // The size is in canvas units: 900x1600 pixels at a factor of 2 give 450x800.
    Vector2 size(w / scaleFactor_, h / scaleFactor_);
    // With both anchors and the pivot at the centre, sizeDelta is the full size and the position
    // is the rectangle's middle, which the placements below rely on.
    if (rt->anchorMin() != Vector2(0.5f, 0.5f)) rt->set_anchorMin({0.5f, 0.5f});
    if (rt->anchorMax() != Vector2(0.5f, 0.5f)) rt->set_anchorMax({0.5f, 0.5f});
    if (rt->pivot() != Vector2(0.5f, 0.5f)) rt->set_pivot({0.5f, 0.5f});
    if (rt->sizeDelta() != size) rt->set_sizeDelta(size);

    if (!cam) {
        // An overlay's world space is the screen's pixels.
        SetWorldPlacement(rt, {w / 2, h / 2, 0}, Quat::identity, scaleFactor_);
        return;
    }
    // On a plane facing the camera, scaled to fill its view there.
    float d = planeDistance_;
    // orthographicSize is half the view's height. In perspective the height grows with distance:
    // 60 degrees at 100 gives 2 * 100 * tan(30), about 115.5.
    float viewHeight = cam->orthographic
                           ? 2.f * cam->orthographicSize
                           : 2.f * d * std::tan(cam->fieldOfView * 0.5f * Mathf::Deg2Rad);
    Transform* ct = cam->transform();
    // Scales the canvas height to the view height: a view 8 high and a canvas 800 units high give
    // 0.01.
    SetWorldPlacement(rt, ct->position() + ct->forward() * d, ct->rotation(),
                      viewHeight / size.y * 1.f);
}

void Canvas::Reflect(Fields& f) {
    f.Field("renderMode", renderMode_);
    f.Field("worldCamera", worldCamera_);
    f.Field("planeDistance", planeDistance_);
    f.Field("sortingOrder", sortingOrder_);
}

void Canvas::OnEnable() {
    World* w = World::Current();
    if (!w) return;
    if (!rectTransform())
        Log::Warning("Canvas '{}' is on an object without a RectTransform; nothing under it is placed",
                     name());
    auto& sys = w->GetSystem<UISystem>();
    // A new serial at each enable moves a canvas that was switched off and on behind its equals.
    enableSerial_ = sys.NextSerial();
    sys.Add(this);
    // Interface objects need the input and event systems running.
    w->GetSystem<InputSystem>();
    w->GetSystem<EventSystem>();
    UpdatePlacement();
}

void Canvas::OnDisable() {
    // Looks the system up and accepts its absence, as with the world, since there is then no list
    // to leave.
    if (World* w = World::Current())
        if (auto* sys = w->FindSystem<UISystem>()) sys->Remove(this);
}

}  // namespace engine
