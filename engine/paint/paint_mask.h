#pragma once
// Where paint may land or be counted: one channel of a texture, sampled nearest at texel centres
// of whatever it is laid over. A texel is inside where the channel reads half or more. The
// texture and the channel can be swapped at run time; without a texture every texel is inside.
//
// Authored as {"texture": "<content texture name>", "channel": "Alpha"}.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/content/reflect.h"
#include "engine/core/object.h"
#include "engine/render/texture.h"

namespace engine {

enum class MaskChannel { Red = 0, Green = 1, Blue = 2, Alpha = 3 };

template <>
struct EnumNames<MaskChannel> {
    static const EnumTable& Get();
};

struct PaintMask {
    std::string texture;
    MaskChannel channel = MaskChannel::Alpha;

    // The run-time texture when one was set, else the content texture named; null for none.
    Texture* Resolve() const;
    void Set(Texture* t, MaskChannel c);
    bool empty() const { return !Resolve(); }

    // The channel's bytes laid over a width x height grid (nearest sampling); all 255 without a
    // texture.
    std::vector<uint8_t> Sample(int width, int height) const;

    void Reflect(Fields& f);

private:
    Ref<Texture> runtime_;
    bool runtimeSet_ = false;
};

}  // namespace engine
