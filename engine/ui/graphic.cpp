/*
 * Turns a widget's rectangle into coloured screen triangles and answers whether a screen point
 * hits it. Corners go from the rect transform through the root canvas in GetScreenCorners.
 * PopulateMesh, which derived widgets override, builds triangles from them, and
 * PopulateClippedMesh wraps that call to cut the result to the masks. ContainsScreenPoint projects
 * the corners itself, through the root canvas's event camera. Corner arrays run bottom-left,
 * top-left, top-right, bottom-right, and the quad and bilinear code depend on that order.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/component_walk.h"
#include "engine/ui/rect_mask_2d.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const {
    Canvas* found = nullptr;
    // A disabled canvas does not end the climb, so an enabled one further up can still be found.
    for (Transform* t = transform(); t && !found; t = t->parent())
        ui_detail::AnyComponent<Canvas>(t->gameObject(), [&](Canvas* c) {
            if (c->enabled()) found = c;
            return found != nullptr;
        });
    return found;
}

std::array<Vector2, 4> Graphic::GetScreenCorners() const {
    std::array<Vector2, 4> out{};
    RectTransform* rt = rectTransform();
    if (!rt) return out;
    auto world = rt->GetWorldCorners();
    Canvas* c = canvas();
    Canvas* root = c ? c->rootCanvas() : nullptr;
    // With no canvas, world x and y are taken directly as pixels.
    for (int i = 0; i < 4; ++i)
        out[i] = root ? root->WorldToScreen(world[i]) : Vector2(world[i].x, world[i].y);
    return out;
}

Rect Graphic::ScreenRect() const {
    auto c = GetScreenCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

bool Graphic::ContainsScreenPoint(const Vector2& p) const {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    Canvas* cv = canvas();
    Canvas* root = cv ? cv->rootCanvas() : nullptr;
    Camera* cam = root ? root->EventCamera() : nullptr;
    auto world = rt->GetWorldCorners();
    std::array<Vector2, 4> c;
    for (int i = 0; i < 4; ++i) {
        if (cam) {
            // One corner at or behind the camera rejects the whole widget, even if the others are
            // in view.
            Vector3 s = cam->WorldToScreenPoint(world[i]);
            // Behind the camera that sees it, a widget's projection is meaningless.
            if (s.z <= 0) return false;
            c[i] = {s.x, s.y};
        } else {
            c[i] = {world[i].x, world[i].y};
        }
    }
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& q : c) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    // A degenerate (zero-area) quad contains nothing.
    if (x1 <= x0 || y1 <= y0 || p.x < x0 || p.x > x1 || p.y < y0 || p.y > y1) return false;
    // Inside a convex quad: on the same side of all four edges, whichever way it winds.
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
        Vector2 a = c[i], b = c[(i + 1) % 4];
        // A zero cross product sets neither flag, so points on an edge count as inside. For the
        // unit square and p = (0.5, 0.5), the first edge gives 0 * 0.5 - 1 * 0.5 = -0.5, and the
        // other three are negative too.
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (cross > 0) pos = true;
        if (cross < 0) neg = true;
    }
    return !(pos && neg);
}

float Graphic::EffectiveAlpha() const {
    return color_.a * tint_.a * CanvasGroup::EffectiveAlpha(gameObject());
}

Color Graphic::DrawColor() const {
    // Alpha comes from EffectiveAlpha, which already includes the tint's alpha; multiplying it
    // here again would apply it twice.
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, EffectiveAlpha()};
}

Vector2 Graphic::ScreenPointAt(const std::array<Vector2, 4>& c, Vector2 n) const {
    // Bilinear over BL, TL, TR, BR.
    Vector2 bottom = c[0] + (c[3] - c[0]) * n.x;
    Vector2 top = c[1] + (c[2] - c[1]) * n.x;
    return bottom + (top - bottom) * n.y;
}

void Graphic::AddQuad(std::vector<UIVertex>& out, const std::array<Vector2, 4>& corners,
                      const Color& color, const Rect& uv) const {
    UIVertex bl{corners[0], {uv.xMin(), uv.yMin()}, color};
    UIVertex tl{corners[1], {uv.xMin(), uv.yMax()}, color};
    UIVertex tr{corners[2], {uv.xMax(), uv.yMax()}, color};
    UIVertex br{corners[3], {uv.xMax(), uv.yMin()}, color};
    // The six vertices are unindexed; both triangles share the bl-tr diagonal and wind the same
    // way.
    out.insert(out.end(), {bl, tl, tr, bl, tr, br});
}

void Graphic::PopulateMesh(std::vector<UIVertex>& triangles) const {
    AddQuad(triangles, GetScreenCorners(), DrawColor());
}

bool Graphic::GetClipRect(Rect& clip) const {
    return maskable && RectMask2D::ClipRectFor(gameObject(), clip);
}

void Graphic::PopulateClippedMesh(std::vector<UIVertex>& triangles) const {
    Rect clip;
    if (!GetClipRect(clip)) {
        PopulateMesh(triangles);
        return;
    }
    // Built in its own list so that the cut leaves alone triangles already in the caller's list.
    std::vector<UIVertex> own;
    PopulateMesh(own);
    RectMask2D::ClipTriangles(own, clip);
    triangles.insert(triangles.end(), own.begin(), own.end());
}

bool Graphic::IsUnmaskedAt(const Vector2& p) const {
    Rect clip;
    return !GetClipRect(clip) || clip.Contains(p);
}

void Graphic::Reflect(Fields& f) {
    // Goes straight to color_, so overrides of set_color do not run; the tint is not reflected.
    f.Field("color", color_);
    f.Field("raycastTarget", raycastTarget);
    f.Field("maskable", maskable);
}

}  // namespace engine
