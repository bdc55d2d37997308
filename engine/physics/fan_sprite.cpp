/*
 * Rasterises the fan of the MeshCollider beside it into a white texture whose alpha is the
 * coverage, and hands that to the SpriteRenderer as a sprite. Awake and OnEnable both go through
 * Refresh(), which compares the fan with the one last drawn and rebuilds only on a difference.
 * Code that changes the fan later has to call Refresh() itself for the picture to follow.
 */
#include "engine/physics/fan_sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(FanSprite);

void FanSprite::Reflect(Fields& f) {
    f.Field("resolution", resolution);
}

void FanSprite::Awake() {
    Refresh();
}

void FanSprite::OnEnable() {
    Refresh();
}

void FanSprite::Refresh() {
    auto* collider = gameObject()->GetComponent<MeshCollider>();
    auto* renderer = gameObject()->GetComponent<SpriteRenderer>();
    if (!collider || !renderer) {
        Log::Error("FanSprite on '{}' needs a MeshCollider and a SpriteRenderer",
                   gameObject()->name());
        return;
    }
    const FanShape& fan = collider->fan();
    // drawn_ starts as a default fan, so the sprite_ test is what gets a collider with default
    // values its first drawing.
    if (sprite_ && fan == drawn_) {
        renderer->set_sprite(sprite_.get());
        return;
    }
    drawn_ = fan;
    // Openings up to 180 degrees lie above the apex: a sprite twice as wide as high, apex at the
    // middle of its bottom edge.
    const int w = std::clamp(resolution, 8, 1024);
    const int h = std::max(w / 2, 4);
    const float r = std::max(std::fabs(fan.radius), 1e-3f);
    // The width spans the diameter: radius 3 at 128 pixels gives 128 / 6 = 21.33 pixels per unit,
    // and the 64 rows cover 3 units.
    const float ppu = float(w) / (2.f * r);
    texture_ = std::make_shared<Texture2D>(w, h);
    texture_->set_name(gameObject()->name() + " fan");
    std::vector<Color32> px(size_t(w) * size_t(h), Color32{255, 255, 255, 0});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Four samples per pixel soften the edge.
            int in = 0;
            for (float sy : {0.25f, 0.75f})
                for (float sx : {0.25f, 0.75f})
                    if (fan.CoversXY({(float(x) + sx) / ppu - r, (float(y) + sy) / ppu})) ++in;
            // Zero to four samples inside give alpha 0, 63, 127, 191 or 255.
            px[size_t(y) * size_t(w) + size_t(x)].a = uint8_t(in * 255 / 4);
        }
    texture_->SetPixels32(px);
    texture_->Apply();
    sprite_ = Sprite::Create(texture_.get(), {0, 0, float(w), float(h)}, {0.5f, 0.f}, ppu);
    renderer->set_sprite(sprite_.get());
}

}  // namespace engine
