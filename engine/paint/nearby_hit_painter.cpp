/*
 * Finds the closest enabled paintable around the object and stamps one dab on it. FindSurface
 * picks the surface and the hit, and HitNow turns that hit into a dab.
 */
#include "engine/paint/nearby_hit_painter.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(NearbyHitPainter);

void NearbyHitPainter::Reflect(Fields& f) {
    f.Field("radius", radius);
    f.Field("reach", reach);
    f.Field("color", color);
    f.Field("mode", mode);
    f.Field("opacity", opacity);
    f.Field("hardness", hardness);
}

Paintable* NearbyHitPainter::FindSurface(SurfaceHit& hit) const {
    const Vector3 at = transform()->position();
    Paintable* best = nullptr;
    float nearest = reach;
    for (Paintable* p : Paintable::AllEnabled()) {
        SurfaceHit h;
        if (!p->NearestPoint(at, nearest, h)) continue;
        // The search limit shrinks to the best distance so far, and on a tie the earlier surface
        // stays. The first hit is accepted even at exactly `reach`.
        if (best && h.distance >= nearest) continue;
        best = p;
        nearest = h.distance;
        hit = h;
    }
    return best;
}

Paintable* NearbyHitPainter::HitNow() {
    SurfaceHit hit;
    Paintable* surface = FindSurface(hit);
    if (!surface) return nullptr;
    Dab dab;
    dab.uv = hit.uv;
    // World units to texels: a radius of 0.1 at 200 texels per unit gives 20.
    dab.radius = radius * hit.texelsPerUnit;
    dab.color = color;
    dab.mode = mode;
    dab.opacity = opacity;
    dab.hardness = hardness;
    surface->Stamp(dab);
    return surface;
}

}  // namespace engine
