/*
 * Works out how many screen pixels tall a label's font is, and names the fields a label is read
 * and written by.
 */
#include "engine/ui/text.h"

#include <cmath>

#include "engine/ui/canvas.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Text);

float Text::ScreenFontSize() const {
    // Pixels per canvas unit, measured along the rectangle's left edge on the screen.
    RectTransform* rt = rectTransform();
    float h = rt ? rt->rect().height : 0.f;
    if (h > 0) {
        auto c = GetScreenCorners();
        // The length of the edge, not its difference in y, so a rotated label keeps its size. With
        // fontSize 14, a height of 100 and an edge 200 pixels long, the result is 28.
        float screenH = std::hypot(c[1].x - c[0].x, c[1].y - c[0].y);
        return fontSize * screenH / h;
    }
    Canvas* cv = canvas();
    // A rectangle without height gives no ratio to divide by, so the root canvas's scale stands
    // in.
    return fontSize * (cv ? cv->rootCanvas()->scaleFactor() : 1.f);
}

void Text::Reflect(Fields& f) {
    Graphic::Reflect(f);
    f.Field("text", text_);
    f.Field("fontSize", fontSize);
    f.Field("fontStyle", fontStyle);
    f.Field("alignment", alignment);
    f.Field("lineSpacing", lineSpacing);
    f.Field("supportRichText", supportRichText);
    f.Field("horizontalOverflow", horizontalOverflow);
    f.Field("verticalOverflow", verticalOverflow);
    f.Field("resizeTextForBestFit", resizeTextForBestFit);
    f.Field("resizeTextMinSize", resizeTextMinSize);
    f.Field("resizeTextMaxSize", resizeTextMaxSize);
    f.Field("font", font);
}

}  // namespace engine
