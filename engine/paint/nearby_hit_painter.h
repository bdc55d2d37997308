#pragma once
// A brush that paints the nearest paintable surface within `reach` of its object: every frame
// while it is enabled (after the frame's movement, in LateUpdate), or once on demand with
// HitNow(). `radius` is the dab's size on the surface in world units; the surface's texture
// resolution at the hit turns it into texels. Erasing brings back the surface's first image.
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/paint/paintable.h"

namespace engine {

class NearbyHitPainter : public Script {
    ENGINE_COMPONENT(NearbyHitPainter)
public:
    float radius = 0.1f;
    float reach = 0.5f;
    Color color = Color::White();
    PaintMode mode = PaintMode::Paint;
    float opacity = 1.f;
    float hardness = 1.f;

    // One dab now; the surface painted, or null when none is in reach.
    Paintable* HitNow();
    // The surface nearest to the brush within reach, and where.
    Paintable* FindSurface(SurfaceHit& hit) const;

    void LateUpdate() override { HitNow(); }
    void Reflect(Fields& f) override;

    static void RegisterOperations(Operations<NearbyHitPainter>& ops) {
        ops.Add("HitNow", &NearbyHitPainter::HitNow);
    }
};

}  // namespace engine
