/*
 * Looks up material properties by name, with "_Color" kept in its own member and the rest in one
 * map per kind. A texture can be held as an object or as a content name; setting one form erases
 * the other, so a property never has two competing sources through the setters.
 */
#include "engine/render/material.h"

namespace engine {

Color Material::GetColor(const std::string& property) const {
    if (property == "_Color") return color;
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::White() : it->second;
}

void Material::SetColor(const std::string& property, const Color& c) {
    if (property == "_Color")
        color = c;
    else
        colors_[property] = c;
}

bool Material::HasColor(const std::string& property) const {
    return property == "_Color" || colors_.count(property) > 0;
}

float Material::GetFloat(const std::string& property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.f : it->second;
}

void Material::SetFloat(const std::string& property, float v) { floats_[property] = v; }

Texture* Material::GetTexture(const std::string& property) const {
    // An entry here ends the search even if it holds null, so setting a null texture clears the
    // property instead of falling back to a name.
    if (auto it = textures_.find(property); it != textures_.end()) return it->second.get();
    if (auto it = textureNames_.find(property); it != textureNames_.end() && !it->second.empty())
        return Texture2D::Load(it->second);
    return nullptr;
}

void Material::SetTexture(const std::string& property, Texture* texture) {
    textureNames_.erase(property);
    textures_[property] = texture;
}

void Material::SetTexture(const std::string& property, const std::string& textureName) {
    textures_.erase(property);
    textureNames_[property] = textureName;
}

bool Material::HasProperty(const std::string& property) const {
    return HasColor(property) || floats_.count(property) || textures_.count(property) ||
           textureNames_.count(property);
}

void Material::Reflect(Fields& f) {
    f.Field("name", name);
    f.Field("shader", shader);
    f.Field("color", color);
    // Only texture names are reflected. A texture object set at run time has no entry here, and
    // setting it also removed the name it replaced.
    f.Field("textures", textureNames_);
    f.Field("colors", colors_);
    f.Field("floats", floats_);
}

}  // namespace engine
