#pragma once
// PNG files of frames and textures.
#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

// `pixels` bottom row first (as textures keep them); false (and an error logged) on failure.
bool WritePng(const std::string& path, const std::vector<Color32>& pixels, int width, int height);

}  // namespace engine
