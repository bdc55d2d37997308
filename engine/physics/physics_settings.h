#pragma once
// A world's physics settings: gravity, the layer collision matrix and the query defaults.
// Physics:: reads and writes the current world's; a PhysicsWorld reads those of the world it was
// made in. Each world starts from the defaults.
#include <array>
#include <cstdint>

#include "engine/core/world.h"
#include "engine/math/math.h"

namespace engine {

class PhysicsSettings final : public WorldSystem {
public:
    // The current world's settings, made on first use; null while no world exists.
    static PhysicsSettings* Current() { return CurrentSystem<PhysicsSettings>(); }

    Vector3 gravity{0, -9.81f, 0};
    // Bit j of ignored[i]: layers i and j pass through each other.
    std::array<uint32_t, 32> ignored{};
    // Bumped by every change of the matrix, so the simulation filters its pairs again.
    uint64_t matrixVersion = 1;
    bool queriesHitTriggers = true;
    bool autoSyncTransforms = false;

    bool Ignores(int layer1, int layer2) const {
        if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) return false;
        return (ignored[static_cast<size_t>(layer1)] >> layer2) & 1u;
    }
};

}  // namespace engine
