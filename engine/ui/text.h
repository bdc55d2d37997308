#pragma once
// A text label. The string is UTF-8 and is kept as given (CJK included); laying out glyphs is
// the renderer's work, from the rectangle, the alignment and the size in pixels.
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft = 0, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };

template <>
struct EnumNames<TextAnchor> {
    static const EnumTable& Get();
};
template <>
struct EnumNames<FontStyle> {
    static const EnumTable& Get();
};

class Text : public Graphic {
    ENGINE_COMPONENT(Text)
public:
    const std::string& text() const { return text_; }
    void set_text(std::string t) { text_ = std::move(t); }
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.f;
    bool supportRichText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Best fit: the renderer shrinks (or grows) the size within these bounds to fit the rect.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    // A font name for the renderer; empty: the default (CJK-capable) font.
    std::string font;

    // fontSize in screen pixels for the canvas's current scale.
    float ScreenFontSize() const;
    // Texts draw their glyphs through the renderer, not as triangles.
    void PopulateMesh(std::vector<UIVertex>&) const override {}

    void Reflect(Fields& f) override;

private:
    std::string text_;
};

}  // namespace engine
