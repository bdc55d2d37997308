#include "engine/ui/raw_image.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RawImage);

void RawImage::PopulateMesh(std::vector<UIVertex>& triangles) const {
    AddQuad(triangles, GetScreenCorners(), DrawColor(), uvRect);
}

void RawImage::Reflect(Fields& f) {
    Graphic::Reflect(f);
    // Authored textures are named content textures; render textures are set by code.
    std::string name = texture() ? texture()->name() : std::string();
    f.Field("texture", name);
    if (f.reading() && !name.empty()) texture_ = Texture2D::Load(name);
    Vector4 uv{uvRect.x, uvRect.y, uvRect.width, uvRect.height};
    f.Field("uvRect", uv);
    if (f.reading()) uvRect = {uv.x, uv.y, uv.z, uv.w};
}

}  // namespace engine
