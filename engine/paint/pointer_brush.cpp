/*
 * Casts a camera ray for each finger that is down and lays dabs where it meets a mesh. Update and
 * PaintAt share one path: FindSurface picks the surface, then Stamp builds a Dab from the brush
 * settings for it. Update also casts from the finger's previous position, to fill the stroke in
 * between.
 */
#include "engine/paint/pointer_brush.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(PointerBrush);

void PointerBrush::Reflect(Fields& f) {
    f.Field("radius", radius);
    f.Field("color", color);
    f.Field("mode", mode);
    f.Field("opacity", opacity);
    f.Field("hardness", hardness);
    f.Field("_camera", _camera);
    f.Field("_surface", _surface);
}

Camera* PointerBrush::camera() const {
    Camera* c = _camera.get();
    return c ? c : Camera::main();
}

Paintable* PointerBrush::FindSurface(const Vector2& screen, SurfaceHit& hit) const {
    Camera* cam = camera();
    if (!cam) return nullptr;
    const Ray ray = cam->ScreenPointToRay({screen.x, screen.y, 0});
    Paintable* best = nullptr;
    // Each hit shortens the next cast, so the nearest surface wins in whatever order they are
    // listed: 12, then 7, leaves 7.
    float nearest = cam->farClipPlane;
    for (Paintable* p : Paintable::AllEnabled()) {
        if (_surface.get() && p != _surface.get()) continue;
        SurfaceHit h;
        if (!p->Raycast(ray, nearest, h)) continue;
        best = p;
        nearest = h.distance;
        hit = h;
    }
    return best;
}

void PointerBrush::Stamp(Paintable* surface, const SurfaceHit& hit, Vector2 uv) {
    Dab dab;
    dab.uv = uv;
    // World units to texels: a radius of 0.1 at 50 texels per unit gives 5.
    dab.radius = radius * hit.texelsPerUnit;
    dab.color = color;
    dab.mode = mode;
    dab.opacity = opacity;
    dab.hardness = hardness;
    surface->Stamp(dab);
}

Paintable* PointerBrush::PaintAt(const Vector2& screen) {
    SurfaceHit hit;
    Paintable* surface = FindSurface(screen, hit);
    if (surface) Stamp(surface, hit, hit.uv);
    return surface;
}

void PointerBrush::Update() {
    for (const Touch& t : Input::touches()) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) continue;
        SurfaceHit to;
        Paintable* surface = FindSurface(t.position, to);
        if (!surface) continue;
        SurfaceHit from;
        // A finger that came from another surface, or from none, gets a single dab, since there is
        // no shared UV path to follow.
        const bool moved = t.phase == TouchPhase::Moved &&
                           FindSurface(t.position - t.deltaPosition, from) == surface;
        // Dabs half a radius apart along the stroke on the surface, the last one under the finger.
        int steps = 1;
        if (moved) {
            const Vector2 texels = (to.uv - from.uv) * Vector2(surface->width(), surface->height());
            // A radius of 10 texels gives a spacing of 5, so a move of 32 texels takes 7 steps.
            // The floor of 0.5 prevents a division by zero when the radius is 0.
            const float spacing = std::max(0.5f, 0.5f * radius * to.texelsPerUnit);
            steps = std::clamp(int(std::ceil(glm::length(texels) / spacing)), 1, 256);
        }
        for (int i = 1; i <= steps; ++i) {
            const float k = float(i) / float(steps);
            Stamp(surface, to, moved ? from.uv + (to.uv - from.uv) * k : to.uv);
        }
    }
}

}  // namespace engine
