/*
 * Supplies the name tables for the text anchor and font style enums; their numbers must match the
 * enum values in the header.
 */
#include "engine/render/text_style.h"

namespace engine {

// The values run row by row, three to a row: MiddleCenter is 1 x 3 + 1 = 4.
const EnumTable& EnumNames<TextAnchor>::Get() {
    static const EnumTable t{{{"UpperLeft", 0},
                              {"UpperCenter", 1},
                              {"UpperRight", 2},
                              {"MiddleLeft", 3},
                              {"MiddleCenter", 4},
                              {"MiddleRight", 5},
                              {"LowerLeft", 6},
                              {"LowerCenter", 7},
                              {"LowerRight", 8}}};
    return t;
}
const EnumTable& EnumNames<FontStyle>::Get() {
    static const EnumTable t{{{"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldAndItalic", 3}}};
    return t;
}

}  // namespace engine
