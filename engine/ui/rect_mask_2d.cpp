/*
 * Works out the screen area that masks leave visible and cuts triangle lists down to it.
 * ClipRectFor climbs from an object through its parents and intersects the ScreenRect of each
 * active mask it finds; ClipTriangles then trims vertices to such a rectangle. Both must be in the
 * same space, since positions are compared with the clip edges directly. Nothing is cached, so a
 * moved mask takes effect on the next call.
 */
#include "engine/ui/rect_mask_2d.h"

#include <algorithm>
#include <array>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/component_walk.h"
#include "engine/ui/graphic.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectMask2D);

RectTransform* RectMask2D::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

Rect RectMask2D::ScreenRect() const {
    RectTransform* rt = rectTransform();
    if (!rt) return {};
    Canvas* root = nullptr;
    // The nearest enabled canvas at or above the mask decides the projection; disabled ones are
    // passed over. With none, world x and y are used as they are.
    for (Transform* t = transform(); t && !root; t = t->parent())
        ui_detail::AnyComponent<Canvas>(t->gameObject(), [&](Canvas* c) {
            if (c->enabled()) root = c->rootCanvas();
            return root != nullptr;
        });
    auto world = rt->GetWorldCorners();
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int i = 0; i < 4; ++i) {
        Vector2 p = root ? root->WorldToScreen(world[i]) : Vector2(world[i].x, world[i].y);
        // The first corner seeds all four bounds. Starting from the zeros instead would stretch a
        // mask at 30..70 to 0..70.
        if (i == 0 || p.x < x0) x0 = p.x;
        if (i == 0 || p.x > x1) x1 = p.x;
        if (i == 0 || p.y < y0) y0 = p.y;
        if (i == 0 || p.y > y1) y1 = p.y;
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

// `clip` is written only when the result is true. A null `go` gives false.
bool RectMask2D::ClipRectFor(const GameObject* go, Rect& clip) {
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        ui_detail::AnyComponent<RectMask2D>(t->gameObject(), [&](RectMask2D* m) {
            if (!m->isActiveAndEnabled()) return false;
            Rect r = m->ScreenRect();
            if (!any) {
                x0 = r.xMin(), y0 = r.yMin(), x1 = r.xMax(), y1 = r.yMax();
            } else {
                // The larger minimum and the smaller maximum win: 20..80 with 40..100 gives
                // 40..80. Disjoint spans cross over, so 20..80 with 90..100 gives 90 and 80, which
                // the clamp after the loop turns into zero width.
                x0 = std::max(x0, r.xMin()), y0 = std::max(y0, r.yMin());
                x1 = std::min(x1, r.xMax()), y1 = std::min(y1, r.yMax());
            }
            any = true;
            return false;
        });
    if (!any) return false;
    // Disjoint masks leave an empty rectangle, not a negative one.
    clip = Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
    return true;
}

namespace {

UIVertex Lerp(const UIVertex& a, const UIVertex& b, float t) {
    UIVertex v;
    v.position = a.position + (b.position - a.position) * t;
    v.uv = a.uv + (b.uv - a.uv) * t;
    v.color = {a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
               a.color.b + (b.color.b - a.color.b) * t, a.color.a + (b.color.a - a.color.a) * t};
    return v;
}

// One Sutherland-Hodgman pass: keeps the part of `in` where side(v) >= 0, side being linear.
template <typename Side>
void ClipPolygon(const std::vector<UIVertex>& in, std::vector<UIVertex>& out, Side side) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        const UIVertex& a = in[i];
        const UIVertex& b = in[(i + 1) % in.size()];
        float sa = side(a), sb = side(b);
        if (sa >= 0) out.push_back(a);
        // The signs differ here, so sa - sb cannot be zero. Distances of 50 and -50 give t = 0.5,
        // the middle of the edge.
        if ((sa >= 0) != (sb >= 0)) out.push_back(Lerp(a, b, sa / (sa - sb)));
    }
}

}  // namespace

void RectMask2D::ClipTriangles(std::vector<UIVertex>& triangles, const Rect& clip) {
    if (clip.width <= 0 || clip.height <= 0) {
        triangles.clear();
        return;
    }
    std::vector<UIVertex> result, poly, next;
    // One or two leftover vertices are dropped: 8 become 6.
    const size_t n = triangles.size() - triangles.size() % 3;
    for (size_t i = 0; i < n; i += 3) {
        const UIVertex* t = &triangles[i];
        auto inside = [&](const UIVertex& v) { return clip.Contains(v.position); };
        if (inside(t[0]) && inside(t[1]) && inside(t[2])) {
            result.insert(result.end(), t, t + 3);
            continue;
        }
        poly.assign(t, t + 3);
        // Each pass reads what the one before wrote, so after four passes the polygon is back in
        // `poly`.
        ClipPolygon(poly, next, [&](const UIVertex& v) { return v.position.x - clip.xMin(); });
        ClipPolygon(next, poly, [&](const UIVertex& v) { return clip.xMax() - v.position.x; });
        ClipPolygon(poly, next, [&](const UIVertex& v) { return v.position.y - clip.yMin(); });
        ClipPolygon(next, poly, [&](const UIVertex& v) { return clip.yMax() - v.position.y; });
        // A convex polygon splits into a fan: 4 vertices give (0,1,2) and (0,2,3), and fewer than
        // 3 give nothing.
        for (size_t k = 1; k + 1 < poly.size(); ++k)
            result.insert(result.end(), {poly[0], poly[k], poly[k + 1]});
    }
    triangles.swap(result);
}

void RectMask2D::Reflect(Fields&) {}

}  // namespace engine
