/*
 * Encodes bottom-up RGBA pixels as a PNG on disk, refusing a size that doesn't match the pixel
 * count.
 */
#include "engine/backend/png.h"

#include "engine/core/log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

bool WritePng(const std::string& path, const std::vector<Color32>& pixels, int width, int height) {
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height)) {
        Log::Error("PNG: {} pixels don't make a {}x{} image", pixels.size(), width, height);
        return false;
    }
    // The writer is told 4 channels and rows of width * 4 bytes.
    static_assert(sizeof(Color32) == 4);
    // Files hold the top row first.
    stbi_flip_vertically_on_write(1);
    int ok = stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4);
    // The flip flag is global to stb, so other writers would inherit it.
    stbi_flip_vertically_on_write(0);
    if (!ok) {
        Log::Error("PNG: can't write '{}'", path);
        return false;
    }
    return true;
}

}  // namespace engine
