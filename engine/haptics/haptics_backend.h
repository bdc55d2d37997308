#pragma once
// A haptics device: what the facade asks of whatever plays the haptics. Intensity and sharpness
// are 0 to 1; durations are seconds.
#include "engine/haptics/haptic_kind.h"

namespace engine {

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual const char* name() const = 0;
    virtual void Vibrate() = 0;
    virtual void Haptic(HapticKind kind) = 0;
    virtual void Transient(float intensity, float sharpness) = 0;
    virtual void ContinuousStart(float intensity, float sharpness, float duration) = 0;
    virtual void ContinuousUpdate(float intensity, float sharpness) = 0;
    virtual void ContinuousStop() = 0;
    virtual void StopAll() = 0;
};

}  // namespace engine
