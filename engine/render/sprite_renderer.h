#pragma once
// Draws a sprite on its transform's XY plane, facing -Z, sized by the sprite's pixels per unit and
// tinted by `color`. Without a sprite nothing is drawn.
//
// Authored: "sprite" (a content sprite name), "color", "flipX", "flipY", "sortingOrder".
#include <memory>
#include <string>

#include "engine/content/registry.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
    ENGINE_COMPONENT(SpriteRenderer)
public:
    Sprite* sprite() const { return sprite_.get(); }
    void set_sprite(Sprite* s);
    // The tint (the colour tweens drive this pair).
    const Color& color() const { return color_; }
    void set_color(const Color& c) { color_ = c; }
    bool flipX = false;
    bool flipY = false;

    void Reflect(Fields& f) override;

private:
    Ref<Sprite> sprite_;
    std::string spriteName_;
    Color color_ = Color::White();
};

}  // namespace engine
