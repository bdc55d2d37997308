/*
 * Works out a text mesh's line height and displayed string from its fields, and supplies the name
 * tables through which its style and alignment are authored.
 */
#include "engine/render/text_mesh.h"

#include <cctype>

namespace engine {

ENGINE_REGISTER_COMPONENT(TextMesh);

const EnumTable& EnumNames<FontStyles>::Get() {
    // The numbers must match the FontStyles flags. A combination has no entry of its own: Bold
    // with Italic is 1 + 2 = 3.
    static const EnumTable t{{{"Normal", 0},
                              {"Bold", 1},
                              {"Italic", 2},
                              {"Underline", 4},
                              {"LowerCase", 8},
                              {"UpperCase", 16},
                              {"SmallCaps", 32},
                              {"Strikethrough", 64}}};
    return t;
}

const EnumTable& EnumNames<TextAlignment>::Get() {
    static const EnumTable t{{{"Left", 0}, {"Center", 1}, {"Right", 2}}};
    return t;
}

// With the default fields this is 13 x 1 x 0.1 = 1.3 units.
float TextMesh::LineHeight() const { return (fontSize > 0 ? fontSize : 13) * characterSize * 0.1f; }

// Changes a copy, so text_ keeps its authored case.
std::string TextMesh::DisplayText() const {
    std::string s = text_;
    // Bytes above 127 belong to multi-byte characters and are left alone.
    const bool upper = HasStyle(fontStyle, FontStyles::UpperCase) || HasStyle(fontStyle, FontStyles::SmallCaps);
    const bool lower = HasStyle(fontStyle, FontStyles::LowerCase);
    for (char& c : s) {
        // The C case functions need a non-negative value, and a plain char may be negative.
        auto u = static_cast<unsigned char>(c);
        if (u >= 128) continue;
        // Upper case wins when both kinds of style are set.
        if (upper)
            c = static_cast<char>(std::toupper(u));
        else if (lower)
            c = static_cast<char>(std::tolower(u));
    }
    return s;
}

void TextMesh::Reflect(Fields& f) {
    Renderer::Reflect(f);
    f.Field("text", text_);
    f.Field("color", color_);
    f.Field("fontSize", fontSize);
    f.Field("characterSize", characterSize);
    f.Field("lineSpacing", lineSpacing);
    f.Field("fontStyle", fontStyle);
    f.Field("anchor", anchor);
    f.Field("alignment", alignment);
}

}  // namespace engine
