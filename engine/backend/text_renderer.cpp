#include "engine/backend/text_renderer.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"

namespace engine {

const std::string& TextRenderer::FontPath() {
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

TextRenderer::TextRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    if (TTF_Init() == 0)
        ttf_ = true;
    else
        Log::Error("Text: TTF_Init failed: {}", TTF_GetError());
}

TextRenderer::~TextRenderer() {
    for (auto& [k, e] : cache_)
        if (e.r.texture) SDL_DestroyTexture(e.r.texture);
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
        if (s) {
            e.r.texture = SDL_CreateTextureFromSurface(renderer_, s);
            e.r.width = s->w;
            e.r.height = s->h;
            if (e.r.texture) SDL_SetTextureBlendMode(e.r.texture, SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(s);
        }
    }
    cache_[key] = e;
    return e.r;
}

void TextRenderer::EndFrame() {
    ++frame_;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsed > 120) {
            if (it->second.r.texture) SDL_DestroyTexture(it->second.r.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
