/*
 * Saves the backend's last frame as a PNG, returning false when ReadFrame gives no pixels or the
 * write fails, and logging success with the frame's size.
 */
#include "engine/backend/backend.h"

#include "engine/backend/png.h"
#include "engine/core/log.h"

namespace engine {

bool Backend::SaveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    auto pixels = ReadFrame(w, h);
    if (pixels.empty()) {
        Log::Error("Screenshot: the {} backend has no frame to save", name());
        return false;
    }
    if (!WritePng(path, pixels, w, h)) return false;
    Log::Info("Screenshot: {} ({}x{})", path, w, h);
    return true;
}

}  // namespace engine
