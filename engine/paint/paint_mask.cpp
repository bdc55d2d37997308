/*
 * Chooses a mask's texture and stretches one of its channels over a grid of another size. Sample
 * works on whatever Resolve returns, so a texture set at run time takes precedence over the named
 * one.
 */
#include "engine/paint/paint_mask.h"

#include <algorithm>
#include <string>

namespace engine {

const EnumTable& EnumNames<MaskChannel>::Get() {
    static const EnumTable t{{{"Red", 0}, {"Green", 1}, {"Blue", 2}, {"Alpha", 3}}};
    return t;
}

Texture* PaintMask::Resolve() const {
    if (runtimeSet_) return runtime_.get();
    return texture.empty() ? nullptr : Texture2D::Load(texture);
}

void PaintMask::Set(Texture* t, MaskChannel c) {
    runtime_ = Ref<Texture>(t);
    // Kept apart from the pointer so that setting null means "no mask" and does not fall back to
    // the content texture.
    runtimeSet_ = true;
    channel = c;
}

std::vector<uint8_t> PaintMask::Sample(int width, int height) const {
    // Negative sizes count as 0 and give an empty result.
    std::vector<uint8_t> out(size_t(std::max(width, 0)) * size_t(std::max(height, 0)), 255);
    Texture* t = Resolve();
    if (!t) return out;
    const int tw = t->width(), th = t->height();
    const auto& px = t->pixels();
    const int c = static_cast<int>(channel);
    for (int y = 0; y < height; ++y) {
        const int sy = std::min(th - 1, int((y + 0.5) * th / height));
        for (int x = 0; x < width; ++x) {
            // Samples at the texel's centre: 4 columns over a texture 2 wide read source columns
            // 0, 0, 1, 1. The min keeps the index inside the texture.
            const int sx = std::min(tw - 1, int((x + 0.5) * tw / width));
            const Color32& p = px[size_t(sy) * tw + sx];
            const uint8_t v = c == 0 ? p.r : c == 1 ? p.g : c == 2 ? p.b : p.a;
            out[size_t(y) * width + x] = v;
        }
    }
    return out;
}

void PaintMask::Reflect(Fields& f) {
    f.Field("texture", texture);
    f.Field("channel", channel);
    // A misspelt mask would quietly let paint land everywhere.
    if (f.reading() && !texture.empty()) {
        // The check captures its own copy of the name, so it does not depend on this mask staying
        // alive.
        const std::string name = texture;
        f.Validate("texture", [name]() -> std::string {
            return Texture2D::Load(name)
                       ? ""
                       : "no texture \"" + name + "\" under textures/ or sprites/";
        });
    }
}

}  // namespace engine
