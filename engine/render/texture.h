#pragma once
// Textures: pixel images the renderers and widgets show. A Texture is an engine object, so the
// widgets and cameras that show one hold a Ref and see null once it is gone. Whoever creates a
// texture owns it (a shared_ptr); named textures loaded from content live in a library until
// the static reset.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/math/rect.h"

namespace engine {

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color32&) const = default;
    static Color32 From(const Color& c);
    Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
};

enum class FilterMode { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureFormat { ARGB32 = 5, RGB24 = 3, RGBA32 = 4 };

class Texture : public Object {
public:
    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode = FilterMode::Bilinear;

    // Row 0 is the bottom row; pixel (x, y) is pixels()[y * width + x].
    const std::vector<Color32>& pixels() const { return pixels_; }
    Color32 GetPixel32(int x, int y) const;  // clamped to the edges
    Color GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }
    // Bumped at every change of the pixels, so backends know when to upload again.
    uint64_t version() const { return version_; }

    // Backends write whole frames here.
    void WritePixels(std::vector<Color32> pixels, int width, int height);

protected:
    Texture(int width, int height);
    void Touch() { ++version_; }
    int width_ = 0;
    int height_ = 0;
    std::vector<Color32> pixels_;
    uint64_t version_ = 1;
};

class RenderTexture;

class Texture2D : public Texture {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32,
              bool mipChain = false);

    TextureFormat format() const { return format_; }
    void SetPixel(int x, int y, const Color& c);
    void SetPixels32(const std::vector<Color32>& pixels);
    // Copies `source` from the active render texture (RenderTexture::active()) to (destX, destY).
    // Nothing happens when no render texture is active.
    void ReadPixels(const Rect& source, int destX, int destY);
    // Changes become visible to backends; kept for the engine's vocabulary.
    void Apply() { Touch(); }
    // For writers that change many pixels at once (painting): writes show after Apply().
    std::vector<Color32>& MutablePixels() { return pixels_; }

    // textures/<name>.png (or sprites/<name>.png) under the content folder; null when neither
    // exists.
    static Texture2D* Load(const std::string& name);
    // From a PNG file; null (and an error logged) when it can't be read.
    static std::shared_ptr<Texture2D> LoadFile(const std::string& path);

private:
    TextureFormat format_;
};

class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, int depth = 0);

    int depth = 0;
    bool Create() { created_ = true; return true; }
    void Release() { created_ = false; }
    bool IsCreated() const { return created_; }
    // How many times a camera rendered into it.
    int renderCount() const { return renderCount_; }
    void MarkRendered() { ++renderCount_; Touch(); }

    // The render target that Texture2D::ReadPixels reads.
    static RenderTexture* active();
    static void set_active(RenderTexture* texture);

private:
    bool created_ = false;
    int renderCount_ = 0;
};

}  // namespace engine
