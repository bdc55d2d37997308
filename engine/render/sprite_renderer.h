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
#include "engine/tween/tweenable.h"

namespace engine {

class SpriteRenderer : public Renderer, public IColorTweenable {
    ENGINE_COMPONENT(SpriteRenderer)
public:
    Sprite* sprite() const { return sprite_.get(); }
    void set_sprite(Sprite* s);
    // The tint; colour and alpha tweens drive it.
    const Color& color() const { return color_; }
    void set_color(const Color& c) { color_ = c; }
    Color GetTweenColor() const override { return color_; }
    void SetTweenColor(const Color& c) override { color_ = c; }
    bool flipX = false;
    bool flipY = false;

    void Reflect(Fields& f) override;

private:
    Ref<Sprite> sprite_;
    std::string spriteName_;
    Color color_ = Color::White();
};

}  // namespace engine
