#include "engine/audio/audio.h"

#include "engine/audio/audio_system.h"
#include "engine/audio/sdl_mixer_device.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"

namespace engine::Audio {
namespace {

std::unique_ptr<AudioDevice>& Device() {
    static std::unique_ptr<AudioDevice> d = std::make_unique<NullAudioDevice>();
    return d;
}

void Replace(std::unique_ptr<AudioDevice> next) {
    // Voices of the old device are gone; sources restart theirs on the new one.
    if (World* w = World::Current())
        if (auto* sys = w->FindSystem<AudioSystem>()) sys->DeviceChanging();
    Device() = next ? std::move(next) : std::make_unique<NullAudioDevice>();
    if (World* w = World::Current())
        if (auto* sys = w->FindSystem<AudioSystem>()) sys->DeviceChanged();
}

ENGINE_STATIC_RESET([] { Device() = std::make_unique<NullAudioDevice>(); });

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

AudioDevice& device() { return *Device(); }

void SetDevice(std::unique_ptr<AudioDevice> device) { Replace(std::move(device)); }

}  // namespace engine::Audio
