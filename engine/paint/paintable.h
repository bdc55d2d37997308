#pragma once
// A paintable surface: the object's mesh shows a CPU copy of its texture that dabs change and
// that is uploaded again after every change (through the texture's version). The copy is made on
// first use from the visible material's main texture, or filled with `_fillColor` at `_size`
// when the material has none; the first image is kept for Clear(), which puts all of it back.
// Erasing brings back `_erasesTo` (a content texture, laid over the surface's texels) when one
// is authored, else the first image: a stained surface erases to its clean self.
//
// Rules the code keeps:
// - A dab changes texels whose centre lies inside its circle, scaled by the local mask; each
//   changed texel moves at least one step toward the dab's colour, so repeated soft dabs reach
//   it exactly.
// - Every dab that changed something raises Changed with the rectangle it touched, once;
//   counters keep their counts from those rectangles, never by looking at the whole image.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/math.h"
#include "engine/math/ray.h"
#include "engine/paint/paint_mask.h"
#include "engine/render/texture.h"

namespace engine {

class PaintRegistry;

enum class PaintMode { Paint = 0, Erase = 1 };

template <>
struct EnumNames<PaintMode> {
    static const EnumTable& Get();
};

// Texels [xMin, xMax) x [yMin, yMax).
struct PaintRect {
    int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool empty() const { return xMax <= xMin || yMax <= yMin; }
    int area() const { return empty() ? 0 : (xMax - xMin) * (yMax - yMin); }
};

struct Dab {
    Vector2 uv;          // centre, (0, 0) the bottom-left of the texture
    float radius = 8.f;  // in texels
    Color color = Color::White();
    PaintMode mode = PaintMode::Paint;
    float opacity = 1.f;   // how far one dab moves a texel toward its colour
    float hardness = 1.f;  // share of the radius at full strength; the rest fades out
};

// The point of a surface nearest to a position.
struct SurfaceHit {
    Vector3 point;
    Vector2 uv;
    float distance = 0.f;
    float texelsPerUnit = 0.f;  // texture resolution at that point, for sizing dabs
};

class Paintable : public Behaviour {
    ENGINE_COMPONENT(Paintable)
public:
    Texture2D* texture();
    int width();
    int height();
    // The image as it was made; what Clear() restores.
    const std::vector<Color32>& original();
    // What erasing paints.
    const std::vector<Color32>& erased();

    // Returns the texels the dab changed (empty when it changed none).
    PaintRect Stamp(const Dab& dab);
    // Back to the first image.
    void Clear();

    // The local mask: dabs land only inside it.
    void SetMask(Texture* texture, MaskChannel channel);
    void ClearMask();
    const PaintMask& mask() const { return _mask; }

    // The nearest point of this object's mesh within `reach` of `position`.
    bool NearestPoint(const Vector3& position, float reach, SurfaceHit& hit) const;
    // The first point of this object's mesh along the ray within `maxDistance` (either side of
    // a triangle); `distance` is along the ray.
    bool Raycast(const Ray& ray, float maxDistance, SurfaceHit& hit) const;

    Event<const PaintRect&> Changed;

    // The current world's enabled paintables on active objects, in enabling order.
    static const std::vector<Paintable*>& AllEnabled();

    void Reflect(Fields& f) override;
    void Awake() override { texture(); }
    void OnEnable() override;
    void OnDisable() override;
    ~Paintable() override;

    static void RegisterOperations(Operations<Paintable>& ops) {
        ops.Add("Clear", &Paintable::Clear);
    }

private:
    void Make();
    void Unlist();

    Vector2 _size{256, 256};
    Color _fillColor = Color::White();
    PaintMask _mask;
    std::string _erasesTo;

    std::shared_ptr<Texture2D> texture_;
    std::vector<Color32> original_;
    std::vector<Color32> erased_;
    std::vector<uint8_t> maskBytes_;  // empty: no mask
    PaintRegistry* listedIn_ = nullptr;
};

}  // namespace engine
