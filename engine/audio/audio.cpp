/*
 * Hands every change of sound device to the current world's AudioSystem through one helper, and
 * passes ownership along with it. Code that plays sounds asks for the device here and gets a
 * usable one with or without a world.
 */
#include "engine/audio/audio.h"

#include "engine/audio/audio_system.h"
#include "engine/audio/sdl_mixer_device.h"
#include "engine/core/log.h"

namespace engine::Audio {
namespace {

// With no current world, next is destroyed on return, which closes it. A null next only means
// silence, so it needs no warning.
void Replace(std::unique_ptr<AudioDevice> next) {
    if (AudioSystem* sys = AudioSystem::Current()) {
        sys->SetDevice(std::move(next));
        return;
    }
    if (next) Log::Warning("Audio: no world to play on; the device '{}' is closed", next->name());
}

}  // namespace

bool OpenDevice() {
    std::string error;
    auto mixer = SdlMixerDevice::Open(error);
    if (!mixer) {
        Log::Warning("Audio: no sound device ({}); sounds play silently", error);
        Replace(nullptr);
        return false;
    }
    Log::Info("Audio: sound device open ({})", mixer->description());
    Replace(std::move(mixer));
    return true;
}

void CloseDevice() { Replace(nullptr); }

// Fetch this anew for each use, since Replace can put another device in its place.
AudioDevice& device() {
    if (AudioSystem* sys = AudioSystem::Current()) return sys->device();
    // Sounds asked for outside any world play nowhere.
    static NullAudioDevice none;
    return none;
}

void SetDevice(std::unique_ptr<AudioDevice> device) { Replace(std::move(device)); }

}  // namespace engine::Audio
