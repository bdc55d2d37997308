/*
 * Keeps a sprite renderer's sprite and its name in step, since only the name goes through the
 * reflected fields.
 */
#include "engine/render/sprite_renderer.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SpriteRenderer);

void SpriteRenderer::set_sprite(Sprite* s) {
    sprite_ = s;
    spriteName_ = s ? s->name() : std::string();
}

void SpriteRenderer::Reflect(Fields& f) {
    Renderer::Reflect(f);
    f.Field("sprite", spriteName_);
    f.Field("color", color_);
    f.Field("flipX", flipX);
    f.Field("flipY", flipY);
    // Must follow the "sprite" field, so that the lookup uses the name just read.
    if (f.reading()) sprite_ = spriteName_.empty() ? nullptr : Sprite::Load(spriteName_);
}

}  // namespace engine
