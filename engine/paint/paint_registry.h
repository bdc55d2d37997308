#pragma once
// The paintables a world holds, so that painters find surfaces without a scene search. Each
// world keeps its own list; a paintable joins when enabled and leaves when disabled or destroyed.
#include <algorithm>
#include <vector>

#include "engine/core/world.h"

namespace engine {

class Paintable;

class PaintRegistry final : public WorldSystem {
public:
    static PaintRegistry* Current() { return CurrentSystem<PaintRegistry>(); }
    std::vector<Paintable*> paintables;
    void Remove(Paintable* p) {
        paintables.erase(std::remove(paintables.begin(), paintables.end(), p), paintables.end());
    }
};

}  // namespace engine
