#pragma once
// Glyphs through SDL2_ttf with a CJK-capable font. Strings are rendered white once per size and
// style and kept as OpenGL ES textures (top row first); callers tint them. Entries unused for a
// while are dropped. Needs the renderer's context current.

#include <map>
#include <string>
#include <tuple>

#include "engine/sdl/sdl_ttf.h"

namespace engine {

class TextRenderer {
public:
    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // The font file used: the first of a few known CJK-capable paths (empty when none exists).
    static const std::string& FontPath();

    enum Style { Normal = 0, Bold = TTF_STYLE_BOLD, Italic = TTF_STYLE_ITALIC,
                 Underline = TTF_STYLE_UNDERLINE, Strikethrough = TTF_STYLE_STRIKETHROUGH };
    enum class Align { Left = TTF_WRAPPED_ALIGN_LEFT, Center = TTF_WRAPPED_ALIGN_CENTER,
                       Right = TTF_WRAPPED_ALIGN_RIGHT };

    struct Rendered {
        unsigned texture = 0;  // 0: nothing to draw (empty text, no font)
        int width = 0;
        int height = 0;
    };
    // Lines break at '\n' and, with wrapWidth > 0, at that many pixels.
    Rendered Get(const std::string& text, int pixelSize, int style, int wrapWidth, Align align);
    // Size of the text in pixels without rendering it (one line per '\n', no wrapping).
    bool Measure(const std::string& text, int pixelSize, int style, int& w, int& h);
    int LineHeight(int pixelSize);

    // Drops textures that were not used in the last few frames.
    void EndFrame();
    // Textures made since the last call.
    int TakeUploads() { int n = uploads_; uploads_ = 0; return n; }

private:
    TTF_Font* Font(int pixelSize);

    struct Entry {
        Rendered r;
        long lastUsed = 0;
    };
    std::map<int, TTF_Font*> fonts_;
    std::map<std::tuple<std::string, int, int, int, int>, Entry> cache_;
    long frame_ = 0;
    int uploads_ = 0;
    bool ttf_ = false;
};

}  // namespace engine
