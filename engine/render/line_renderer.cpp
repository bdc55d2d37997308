/*
 * Stores a line's points and blends its width and colour from start to end. Indexes out of range
 * are tolerated: writes are dropped and reads give zero.
 */
#include "engine/render/line_renderer.h"

#include "engine/core/transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(LineRenderer);

void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index >= 0 && index < positionCount()) positions_[size_t(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    if (index >= 0 && index < positionCount()) return positions_[size_t(index)];
    return Vec3::zero;
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    // World-space points are returned as stored; otherwise each goes through the transform at the
    // time of the call, so the result is out of date once the object moves.
    if (useWorldSpace) return positions_;
    std::vector<Vector3> out;
    out.reserve(positions_.size());
    for (auto& p : positions_) out.push_back(transform()->TransformPoint(p));
    return out;
}

float LineRenderer::WidthAt(float t) const {
    // The multiplier scales the blend: widths 0.1 and 0.3 with multiplier 2 give 0.4 at t = 0.5.
    return Mathf::Lerp(startWidth, endWidth, t) * widthMultiplier;
}

Color LineRenderer::ColorAt(float t) const { return Color::Lerp(startColor, endColor, t); }

void LineRenderer::Reflect(Fields& f) {
    Renderer::Reflect(f);
    f.Field("positions", positions_);
    f.Field("useWorldSpace", useWorldSpace);
    f.Field("loop", loop);
    f.Field("startWidth", startWidth);
    f.Field("endWidth", endWidth);
    f.Field("widthMultiplier", widthMultiplier);
    f.Field("startColor", startColor);
    f.Field("endColor", endColor);
}

}  // namespace engine
