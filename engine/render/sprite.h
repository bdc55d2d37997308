#pragma once
// A sprite: a region of a texture with a pivot, or, without a texture, a flat colour quad.
// Named sprites come from content/sprites/<name>.png; a name with no file gives a flat white
// sprite of that name (the colour of the widget or renderer tints it), so authored content
// never waits for art. Sprites made at run time (Sprite::Create) are owned by their creator.
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/render/texture.h"

namespace engine {

class Sprite : public Object {
public:
    // Process-wide named sprite; the same pointer for the same name until the static reset.
    static Sprite* Load(const std::string& name);
    static std::shared_ptr<Sprite> Create(Texture* texture, const Rect& rect,
                                          const Vector2& pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.f);
    static std::shared_ptr<Sprite> CreateFlat(const std::string& name, const Color& color,
                                              const Vector2& size = {100.f, 100.f});

    // Null for a flat sprite.
    Texture* texture() const { return texture_.get(); }
    // The region of the texture, in pixels (the quad's size for a flat sprite).
    const Rect& rect() const { return rect_; }
    // Normalised, (0, 0) = bottom-left.
    const Vector2& pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // The flat colour (white for a textured sprite).
    const Color& color() const { return color_; }
    // Size in world units (rect / pixelsPerUnit).
    Vector2 worldSize() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
    // Texture coordinates of the region, (0, 0) = bottom-left of the texture.
    Rect uvRect() const;

    Sprite() = default;

private:
    Ref<Texture> texture_;
    Rect rect_{0, 0, 100, 100};
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.f;
    Color color_ = Color::White();
};

}  // namespace engine
