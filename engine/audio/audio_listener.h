#pragma once
// The ears of the scene. Its statics are the current world's master volume and master pause of
// every source.
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace engine {

class AudioListener : public Behaviour {
    ENGINE_COMPONENT(AudioListener)
public:
    static float volume();
    static void set_volume(float v);  // 0 to 1
    // While paused no source advances or sounds.
    static bool pause();
    static void set_pause(bool value);
};

}  // namespace engine
