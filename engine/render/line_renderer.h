#pragma once
// A line through points, as a flat strip facing the camera, its width and colour blended from
// start to end.
#include <vector>

#include "engine/content/registry.h"
#include "engine/render/renderer.h"

namespace engine {

class LineRenderer : public Renderer {
    ENGINE_COMPONENT(LineRenderer)
public:
    int positionCount() const { return static_cast<int>(positions_.size()); }
    void set_positionCount(int n) { positions_.resize(n > 0 ? size_t(n) : 0, Vec3::zero); }
    void SetPosition(int index, const Vector3& p);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& points) { positions_ = points; }
    const std::vector<Vector3>& positions() const { return positions_; }

    // Points are in world space, or in the transform's space when false.
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    float widthMultiplier = 1.f;
    Color startColor = Color::White();
    Color endColor = Color::White();

    void set_color(const Color& c) { startColor = endColor = c; }
    // The points in world space.
    std::vector<Vector3> WorldPositions() const;
    // Width and colour at t in [0, 1] along the line.
    float WidthAt(float t) const;
    Color ColorAt(float t) const;

    void Reflect(Fields& f) override;

private:
    std::vector<Vector3> positions_;
};

}  // namespace engine
