#pragma once
// Shows a texture (typically a camera's render texture) on a rectangle.
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

class RawImage : public Graphic {
    ENGINE_COMPONENT(RawImage)
public:
    Texture* texture() const { return texture_.get(); }
    void set_texture(Texture* t) { texture_ = t; }
    // The part of the texture shown, normalised.
    Rect uvRect{0, 0, 1, 1};

    void PopulateMesh(std::vector<UIVertex>& triangles) const override;
    void Reflect(Fields& f) override;

private:
    Ref<Texture> texture_;
};

}  // namespace engine
