/*
 * Answers requests for text with textures held in a cache whose key is text, size, style, wrap
 * width and alignment; on a miss Get renders the string to a surface and uploads it. Measure and
 * Get share the font handles that Font opens per pixel size, so both put the style back to normal
 * when done. EndFrame advances the counter that Get stamps on entries and drops the stale ones, so
 * it has to be called once per frame or the cache only grows.
 */
#include "engine/backend/text_renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"

namespace engine {

const std::string& TextRenderer::FontPath() {
    // The search runs once, on the first call, and its result stays for the life of the process,
    // as does an empty path.
    static const std::string path = [] {
        const char* candidates[] = {
            "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
            "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
            "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
            "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        };
        std::error_code ec;
        for (const char* c : candidates)
            if (std::filesystem::exists(c, ec)) return std::string(c);
        Log::Error("Text: no font found (install fonts-wqy-microhei); texts are not drawn");
        return std::string();
    }();
    return path;
}

TextRenderer::TextRenderer() {
    // While ttf_ is false Font returns null for each size, so Get yields texture 0 and Measure
    // returns false.
    if (TTF_Init() == 0)
        ttf_ = true;
    else
        Log::Error("Text: TTF_Init failed: {}", TTF_GetError());
}

TextRenderer::~TextRenderer() {
    for (auto& [k, e] : cache_)
        if (e.r.texture) glDeleteTextures(1, &e.r.texture);
    // Fonts have to be closed before TTF_Quit shuts the library down.
    for (auto& [size, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttf_) TTF_Quit();
}

TTF_Font* TextRenderer::Font(int pixelSize) {
    if (!ttf_ || FontPath().empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 2, 400);
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFontIndex(FontPath().c_str(), pixelSize, 0);
    if (!f) Log::Error("Text: can't open '{}': {}", FontPath(), TTF_GetError());
    // A failed open is stored as null too, so the file isn't tried, nor the error logged, on each
    // later call.
    fonts_[pixelSize] = f;
    return f;
}

int TextRenderer::LineHeight(int pixelSize) {
    TTF_Font* f = Font(pixelSize);
    return f ? TTF_FontLineSkip(f) : pixelSize;
}

bool TextRenderer::Measure(const std::string& text, int pixelSize, int style, int& w, int& h) {
    w = h = 0;
    TTF_Font* f = Font(pixelSize);
    if (!f) return false;
    TTF_SetFontStyle(f, style);
    size_t start = 0;
    int lines = 0;
    while (true) {
        size_t end = text.find('\n', start);
        // "ab\n" gives "ab" and then an empty line: two lines high, as wide as "ab".
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        int lw = 0, lh = 0;
        if (!line.empty()) TTF_SizeUTF8(f, line.c_str(), &lw, &lh);
        w = std::max(w, lw);
        ++lines;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    h = lines * TTF_FontLineSkip(f);
    TTF_SetFontStyle(f, TTF_STYLE_NORMAL);
    return true;
}

TextRenderer::Rendered TextRenderer::Get(const std::string& text, int pixelSize, int style,
                                         int wrapWidth, Align align) {
    if (text.empty()) return {};
    // Clamped here as well as in Font, so that sizes 400 and 500 share one cache entry.
    pixelSize = std::clamp(pixelSize, 2, 400);
    auto key = std::make_tuple(text, pixelSize, style, std::max(wrapWidth, 0), int(align));
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUsed = frame_;
        return it->second.r;
    }
    Entry e;
    e.lastUsed = frame_;
    if (TTF_Font* f = Font(pixelSize)) {
        TTF_SetFontStyle(f, style);
        TTF_SetFontWrappedAlign(f, int(align));
        SDL_Surface* s =
            TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                           static_cast<Uint32>(std::max(wrapWidth, 0)));
        TTF_SetFontStyle(f, TTF_STYLE_NORMAL);
        SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (s) SDL_FreeSurface(s);
        if (rgba) {
            glGenTextures(1, &e.r.texture);
            glBindTexture(GL_TEXTURE_2D, e.r.texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            // Rows may be padded, and GL counts the row length in pixels: a pitch of 416 bytes is
            // 104 pixels, even if the text is 101 wide.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
            SDL_LockSurface(rgba);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         rgba->pixels);
            SDL_UnlockSurface(rgba);
            // This is context-wide state; left set, it would skew later uploads by other code.
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            e.r.width = rgba->w;
            e.r.height = rgba->h;
            ++uploads_;
            SDL_FreeSurface(rgba);
        }
    }
    // A failed render is cached as texture 0 and not retried while the entry stays in use.
    cache_[key] = e;
    return e.r;
}

void TextRenderer::EndFrame() {
    ++frame_;
    for (auto it = cache_.begin(); it != cache_.end();) {
        // An entry last used in frame 10 survives frame 130 and goes in frame 131.
        if (frame_ - it->second.lastUsed > 120) {
            if (it->second.r.texture) glDeleteTextures(1, &it->second.r.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
