#pragma once
// The sound clips, clip i for SoundTypes value i.
#include <string>
#include <vector>

#include "engine/content/reflect.h"

class SoundManagerSoundsList {
public:
    std::vector<std::string> AudioClips;

    void Reflect(engine::Fields& f) { f.Field("AudioClips", AudioClips); }
};
