#pragma once
// Physics settings shared between the facade and the world system.
#include <cstdint>

namespace engine::Physics::detail {

// Bumped by every change of the layer collision matrix.
uint64_t LayerMatrixVersion();

}  // namespace engine::Physics::detail
