#pragma once
// A brush under the fingers: every frame while it is enabled on an active object, each finger
// down paints (erases, by default) where its camera ray first meets a paintable's mesh, at the
// texel the mesh's UVs give there. A finger that moved since the last frame paints the stroke
// between, so a fast swipe leaves no gaps. `radius` is the dab's size on the surface in world
// units. Without a camera set it uses the main camera; without a surface set, any paintable.
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/paint/paintable.h"
#include "engine/render/camera.h"

namespace engine {

class PointerBrush : public Script {
    ENGINE_COMPONENT(PointerBrush)
public:
    float radius = 0.1f;
    Color color{0, 0, 0, 0};
    PaintMode mode = PaintMode::Erase;
    float opacity = 1.f;
    float hardness = 1.f;

    Camera* camera() const;
    void SetCamera(Camera* c) { _camera = Ref<Camera>(c); }
    void SetSurface(Paintable* p) { _surface = Ref<Paintable>(p); }

    // The surface the ray through a screen point (pixels, origin bottom-left) meets first, and
    // where; null when it meets none.
    Paintable* FindSurface(const Vector2& screen, SurfaceHit& hit) const;
    // One dab under a screen point now; the surface painted, or null.
    Paintable* PaintAt(const Vector2& screen);

    void Update() override;
    void Reflect(Fields& f) override;

private:
    void Stamp(Paintable* surface, const SurfaceHit& hit, Vector2 uv);

    Ref<Camera> _camera;
    Ref<Paintable> _surface;
};

}  // namespace engine
