#pragma once
// A material: a colour, textures by property name ("_MainTex", "_BumpMap"...), and named colour
// and float properties. A value type: a renderer keeps its own copies in its slots, so changing
// one renderer's material never touches another's.
//
// Authored as {"name": "...", "shader": "Standard", "color": [r,g,b,a],
//              "textures": {"_MainTex": "<texture name>"}, "colors": {...}, "floats": {...}}.
#include <map>
#include <string>

#include "engine/content/reflect.h"
#include "engine/math/math.h"
#include "engine/render/texture.h"

namespace engine {

class Material {
public:
    Material() = default;
    explicit Material(const Color& c, std::string materialName = "") : name(std::move(materialName)), color(c) {}

    std::string name;
    std::string shader = "Standard";
    Color color = Color::White();  // "_Color"

    // "_Color" is `color`; any other name is a colour property of its own (white when unset).
    Color GetColor(const std::string& property) const;
    void SetColor(const std::string& property, const Color& c);
    bool HasColor(const std::string& property) const;
    float GetFloat(const std::string& property) const;
    void SetFloat(const std::string& property, float v);

    // A texture set at run time, else the texture named in content; null when neither.
    Texture* GetTexture(const std::string& property) const;
    void SetTexture(const std::string& property, Texture* texture);
    // By the name of a content texture (content/textures/<name>.png).
    void SetTexture(const std::string& property, const std::string& textureName);
    Texture* mainTexture() const { return GetTexture("_MainTex"); }
    void set_mainTexture(Texture* t) { SetTexture("_MainTex", t); }
    bool HasProperty(const std::string& property) const;

    void Reflect(Fields& f);

private:
    std::map<std::string, std::string> textureNames_;
    std::map<std::string, Ref<Texture>> textures_;
    std::map<std::string, Color> colors_;
    std::map<std::string, float> floats_;
};

}  // namespace engine
