#pragma once
// The audio device of the current world (its AudioSystem owns it). Nothing opens a sound card
// until the app asks for one.
#include <memory>

#include "engine/audio/audio_device.h"

namespace engine::Audio {

// Opens the sound card through SDL2_mixer; on failure logs why and stays on the null device.
bool OpenDevice();
void CloseDevice();
AudioDevice& device();
// Replaces the device (tests); null restores the null device.
void SetDevice(std::unique_ptr<AudioDevice> device);

}  // namespace engine::Audio
