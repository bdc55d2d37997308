#pragma once
// What a world draws: its enabled cameras, renderers and lights, each in enabling order. Every
// world keeps its own, so a second world (a test's, the content check's scratch world) never sees
// the cameras of the first. A component joins the current world's lists when it is enabled and
// leaves the lists it joined when it is disabled or destroyed, whichever world is current then.
#include <algorithm>
#include <vector>

#include "engine/core/world.h"

namespace engine {

class Camera;
class Light;
class Renderer;

class RenderRegistry final : public WorldSystem {
public:
    // The current world's registry, made on first use; null while no world exists.
    static RenderRegistry* Current() { return CurrentSystem<RenderRegistry>(); }

    std::vector<Camera*> cameras;
    std::vector<Renderer*> renderers;
    std::vector<Light*> lights;
    // Breaks depth ties between cameras: the one enabled first draws first.
    long cameraSerial = 0;

    template <typename T>
    static void Unlist(std::vector<T*>& list, T* item) {
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }
};

}  // namespace engine
