/*
 * Holds textures as pixel arrays in memory, bottom row first, and fills them from PNG files, from
 * arrays or from the active render texture. Texture2D::Load finds a file by name and keeps the
 * result in a library, while LoadFile decodes anew each time. The active target is shared state:
 * set_active chooses it and ReadPixels copies from it.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>

namespace engine {
namespace {

// Clamping first keeps values outside 0..1 from wrapping in the byte; 0.5 becomes 127.5 and rounds
// to 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.f)); }

Ref<RenderTexture>& ActiveTarget() {
    static Ref<RenderTexture> active;
    return active;
}

std::map<std::string, std::shared_ptr<Texture2D>>& Library() {
    static std::map<std::string, std::shared_ptr<Texture2D>> lib;
    return lib;
}

// Textures owned only by the library are destroyed here, so pointers from Load don't survive a
// reset.
ENGINE_STATIC_RESET([] {
    ActiveTarget().reset();
    Library().clear();
});

}  // namespace

Color32 Color32::From(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// Sizes below 1 become 1. The pixel count is taken from the clamped members, so both must be
// declared before pixels_ in the class.
Texture::Texture(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(size_t(width_) * size_t(height_), Color32{0, 0, 0, 0}) {}

// Coordinates outside the image read the nearest edge pixel, whereas SetPixel ignores them.
Color32 Texture::GetPixel32(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return pixels_[size_t(y) * width_ + x];
}

// The count must equal width x height, since the other methods index by y * width_ + x without
// checking the array's length. On a mismatch the old image stays untouched.
void Texture::WritePixels(std::vector<Color32> pixels, int width, int height) {
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height)) {
        Log::Error("Texture: {} pixels don't make a {}x{} image", pixels.size(), width, height);
        return;
    }
    pixels_ = std::move(pixels);
    width_ = width;
    height_ = height;
    Touch();
}

Texture2D::Texture2D(int width, int height, TextureFormat format, bool)
    : Texture(width, height), format_(format) {}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[size_t(y) * width_ + x] = Color32::From(c);
}

void Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
    if (pixels.size() != pixels_.size()) {
        Log::Error("Texture2D.SetPixels32: {} pixels for a {}x{} texture", pixels.size(), width_,
                   height_);
        return;
    }
    pixels_ = pixels;
}

// Clips pixel by pixel against both images: with destX = -1 the first source column is skipped and
// the rest still lands in place. Fractions in the rectangle are cut off.
void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    RenderTexture* src = RenderTexture::active();
    if (!src) return;
    int sx = static_cast<int>(source.x), sy = static_cast<int>(source.y);
    int w = static_cast<int>(source.width), h = static_cast<int>(source.height);
    for (int y = 0; y < h; ++y) {
        int ty = destY + y, fy = sy + y;
        if (ty < 0 || ty >= height_ || fy < 0 || fy >= src->height()) continue;
        for (int x = 0; x < w; ++x) {
            int tx = destX + x, fx = sx + x;
            if (tx < 0 || tx >= width_ || fx < 0 || fx >= src->width()) continue;
            Color32 c = src->GetPixel32(fx, fy);
            if (format_ == TextureFormat::RGB24) c.a = 255;
            pixels_[size_t(ty) * width_ + tx] = c;
        }
    }
}

std::shared_ptr<Texture2D> Texture2D::LoadFile(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // The final 4 asks for four channels whatever the file holds, so p[3] below can be read.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        Log::Error("Texture: can't read '{}': {}", path, stbi_failure_reason());
        return nullptr;
    }
    auto tex = std::make_shared<Texture2D>(w, h);
    std::vector<Color32> px(size_t(w) * size_t(h));
    // Files store the top row first; textures keep the bottom row first.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // In an image 3 rows high, y = 0 takes file row 2.
            const unsigned char* p = data + (size_t(h - 1 - y) * w + x) * 4;
            px[size_t(y) * w + x] = {p[0], p[1], p[2], p[3]};
        }
    stbi_image_free(data);
    tex->WritePixels(std::move(px), w, h);
    return tex;
}

Texture2D* Texture2D::Load(const std::string& name) {
    auto& lib = Library();
    if (auto it = lib.find(name); it != lib.end()) return it->second.get();
    namespace fs = std::filesystem;
    const fs::path root = Content::root();
    std::shared_ptr<Texture2D> tex;
    // "textures" is searched first and wins when both folders hold the name. A file that exists
    // but can't be decoded still ends the search, leaving a null entry.
    for (const char* dir : {"textures", "sprites"}) {
        fs::path p = root / dir / (name + ".png");
        // With an error code, a failed file check counts as not found instead of throwing.
        std::error_code ec;
        if (fs::exists(p, ec)) {
            tex = LoadFile(p.string());
            break;
        }
    }
    lib[name] = tex;  // a miss is remembered too
    return tex.get();
}

RenderTexture::RenderTexture(int width, int height, int depth_) : Texture(width, height), depth(depth_) {}

RenderTexture* RenderTexture::active() { return ActiveTarget().get(); }
void RenderTexture::set_active(RenderTexture* texture) { ActiveTarget() = texture; }

}  // namespace engine
