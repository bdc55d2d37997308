/*
 * Passes each haptic call to the recorder first and then to the device, if one is set, with
 * intensity and sharpness clamped to 0-1. All of it works on one shared State, which also holds
 * the end time of the running continuous haptic. Nothing ticks that state: the end is noticed when
 * isContinuousPlaying is next asked.
 */
#include "engine/haptics/haptics.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/world.h"
#include "engine/haptics/sdl_rumble_haptics.h"

namespace engine::Haptics {
namespace {

struct State {
    HapticsRecorder recorder;
    std::unique_ptr<HapticsBackend> device;
    bool continuous = false;
    float continuousEnd = 0.f;
};

State& S() {
    static State s;
    return s;
}

ENGINE_STATIC_RESET([] {
    S().recorder.Clear();
    S().device.reset();
    S().continuous = false;
    S().continuousEnd = 0.f;
});

float Unit(float v) { return std::clamp(v, 0.f, 1.f); }

template <typename F>
void Both(F&& f) {
    f(static_cast<HapticsBackend&>(S().recorder));
    if (S().device) f(*S().device);
}

}  // namespace

void Vibrate() {
    Both([](HapticsBackend& b) { b.Vibrate(); });
}

void Haptic(HapticKind kind) {
    Both([&](HapticsBackend& b) { b.Haptic(kind); });
}

void Transient(float intensity, float sharpness) {
    Both([&](HapticsBackend& b) { b.Transient(Unit(intensity), Unit(sharpness)); });
}

// A negative duration counts as 0, and 0 leaves nothing playing, though the call is still recorded
// and forwarded.
void ContinuousStart(float intensity, float sharpness, float duration) {
    duration = std::max(duration, 0.f);
    S().continuous = duration > 0.f;
    S().continuousEnd = Time::unscaledTime() + duration;
    Both([&](HapticsBackend& b) { b.ContinuousStart(Unit(intensity), Unit(sharpness), duration); });
}

void ContinuousUpdate(float intensity, float sharpness) {
    S().recorder.ContinuousUpdate(Unit(intensity), Unit(sharpness));
    // Asking isContinuousPlaying first also expires the haptic: one started at 2.0 s for 0.5 s no
    // longer passes an update on at 2.6 s.
    if (isContinuousPlaying() && S().device) S().device->ContinuousUpdate(Unit(intensity), Unit(sharpness));
}

void ContinuousStop() {
    S().continuous = false;
    Both([](HapticsBackend& b) { b.ContinuousStop(); });
}

void StopAll() {
    S().continuous = false;
    Both([](HapticsBackend& b) { b.StopAll(); });
}

bool isContinuousPlaying() {
    State& s = S();
    if (s.continuous && Time::unscaledTime() >= s.continuousEnd) s.continuous = false;
    return s.continuous;
}

HapticsRecorder& recorder() { return S().recorder; }
HapticsBackend* device() { return S().device.get(); }

void SetDevice(std::unique_ptr<HapticsBackend> device) {
    // The old device is silenced before the assignment destroys it. A null argument leaves only
    // the recorder.
    if (S().device) S().device->StopAll();
    S().device = std::move(device);
}

bool SelectDevice() {
    auto pad = SdlRumbleHaptics::Open();
    bool found = pad != nullptr;
    if (found) Log::Info("Haptics: rumble on game controller '{}'", pad->controllerName());
    // Runs even when nothing was found, which drops the previous device; found is taken earlier
    // because the move empties pad.
    SetDevice(std::move(pad));
    return found;
}

}  // namespace engine::Haptics
