#pragma once
// A text label. The string is UTF-8 and is kept as given (CJK included); laying out glyphs is
// the renderer's work, from the rectangle, the alignment and the size in pixels.
#include <string>

#include "engine/render/text_style.h"
#include "engine/ui/graphic.h"

namespace engine {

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
