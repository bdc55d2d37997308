#pragma once
// The haptics layer the game's vibration facade calls. Every call is kept by the recorder (and
// written to the debug log), then played by the device when there is one: SDL rumble on a
// connected game controller, picked by SelectDevice(); headless runs and tests have none.
// Intensity and sharpness are clamped to 0-1; durations are seconds of unscaled time.
#include <memory>

#include "engine/haptics/haptic_kind.h"
#include "engine/haptics/haptics_backend.h"
#include "engine/haptics/haptics_recorder.h"

namespace engine::Haptics {

// The device's plain vibration.
void Vibrate();
// A one-shot haptic of the kind; None plays nothing (it is still recorded).
void Haptic(HapticKind kind);
void Transient(float intensity, float sharpness);
// A continuous haptic that ends by itself after `duration`, unless updated or stopped.
void ContinuousStart(float intensity, float sharpness, float duration);
// Changes the running continuous haptic; does nothing on the device when none runs.
void ContinuousUpdate(float intensity, float sharpness);
void ContinuousStop();
void StopAll();
bool isContinuousPlaying();

HapticsRecorder& recorder();
HapticsBackend* device();
void SetDevice(std::unique_ptr<HapticsBackend> device);
// Takes the first connected game controller that can rumble; false (and no device) when none.
// Call again when controllers come or go.
bool SelectDevice();

}  // namespace engine::Haptics
