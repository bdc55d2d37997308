#pragma once
// Text in the 3D view, on its transform's XY plane facing -Z. One line of `fontSize` pixels is
// fontSize x characterSize / 10 world units high (fontSize 0 means 13).
#include <string>

#include "engine/content/registry.h"
#include "engine/render/renderer.h"
#include "engine/render/text_style.h"

namespace engine {

// Style flags of 3D text; they combine (Bold | Italic).
enum class FontStyles {
    Normal = 0,
    Bold = 1,
    Italic = 2,
    Underline = 4,
    LowerCase = 8,
    UpperCase = 16,
    SmallCaps = 32,
    Strikethrough = 64,
};
constexpr FontStyles operator|(FontStyles a, FontStyles b) {
    return static_cast<FontStyles>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr FontStyles operator&(FontStyles a, FontStyles b) {
    return static_cast<FontStyles>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasStyle(FontStyles styles, FontStyles flag) {
    return (static_cast<int>(styles) & static_cast<int>(flag)) != 0;
}

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

// Authored as a name ("Strikethrough") or, for a combination, the flags' sum.
template <>
struct EnumNames<FontStyles> {
    static const EnumTable& Get();
};
template <>
struct EnumNames<TextAlignment> {
    static const EnumTable& Get();
};

class TextMesh : public Renderer {
    ENGINE_COMPONENT(TextMesh)
public:
    const std::string& text() const { return text_; }
    void set_text(std::string t) { text_ = std::move(t); }
    const Color& color() const { return color_; }
    void set_color(const Color& c) { color_ = c; }
    int fontSize = 0;
    float characterSize = 1.f;
    float lineSpacing = 1.f;
    FontStyles fontStyle = FontStyles::Normal;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;

    // Height of one line in world units (before the transform's scale).
    float LineHeight() const;
    // The text as drawn (upper/lower case styles applied).
    std::string DisplayText() const;

    void Reflect(Fields& f) override;

private:
    std::string text_;
    Color color_ = Color::White();
};

}  // namespace engine
