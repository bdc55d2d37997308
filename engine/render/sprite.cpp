/*
 * Builds sprites from texture regions or flat colours, and keeps the named ones in a library that
 * owns them. Load looks there first, then tries a texture, then falls back to a flat white sprite.
 */
#include "engine/render/sprite.h"

#include <map>

#include "engine/core/statics.h"

namespace engine {
namespace {
std::map<std::string, std::shared_ptr<Sprite>>& Library() {
    static std::map<std::string, std::shared_ptr<Sprite>> lib;
    return lib;
}
// Sprites held only by the library die here, so a raw pointer from Load must not be used after a
// reset.
ENGINE_STATIC_RESET([] { Library().clear(); });
}  // namespace

Sprite* Sprite::Load(const std::string& name) {
    auto& lib = Library();
    if (auto it = lib.find(name); it != lib.end()) return it->second.get();
    std::shared_ptr<Sprite> s;
    if (Texture2D* tex = Texture2D::Load(name))
        s = Create(tex, {0, 0, float(tex->width()), float(tex->height())});
    else
        s = CreateFlat(name, Color::White());
    // Create names the sprite after its texture, so the name is set again to match the library
    // key.
    s->set_name(name);
    lib[name] = s;
    return s.get();
}

std::shared_ptr<Sprite> Sprite::Create(Texture* texture, const Rect& rect, const Vector2& pivot,
                                       float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    s->texture_ = texture;
    s->rect_ = rect;
    s->pivot_ = pivot;
    // worldSize divides by this value, so it must stay above zero.
    s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100.f;
    if (texture) s->set_name(texture->name());
    return s;
}

std::shared_ptr<Sprite> Sprite::CreateFlat(const std::string& name, const Color& color,
                                           const Vector2& size) {
    auto s = std::make_shared<Sprite>();
    s->set_name(name);
    s->color_ = color;
    s->rect_ = {0, 0, size.x, size.y};
    return s;
}

Rect Sprite::uvRect() const {
    Texture* t = texture();
    if (!t) return {0, 0, 1, 1};
    // A region 32 pixels wide at x = 64 in a texture 128 wide gives x = 0.5 and width = 0.25.
    return {rect_.x / t->width(), rect_.y / t->height(), rect_.width / t->width(),
            rect_.height / t->height()};
}

}  // namespace engine
