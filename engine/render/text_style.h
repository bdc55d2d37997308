#pragma once
// How a text is laid out, shared by interface texts and texts in the 3D view.
#include "engine/base/enum_names.h"

namespace engine {

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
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

}  // namespace engine
