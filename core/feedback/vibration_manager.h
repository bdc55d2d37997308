#pragma once
// The haptics facade. Requests are dropped while the player has vibration off; the priority
// windows, the repeats and the device calls arrive with the haptics layer.
#include <vector>

#include "core/feedback/haptic_kind.h"

namespace engine {
class Component;
}

namespace Managers {

class VibrationManager {
public:
    static void Vibrate();
    static void Vibrate(HapticKind hapticType);
    static void TransientVibration(float intensity, float sharpness);
    static void TriggerVibration(HapticKind hapticType, float seconds, float vibrateAmountForSecond,
                                 bool ignoreTimeScale);
    static void TriggerVibration(const std::vector<HapticKind>& hapticType, float seconds,
                                 bool isRandom, float vibrateAmountForSecond, bool ignoreTimeScale);
    static void ContinuousHaptic(float intensity, float sharpness, float duration,
                                 engine::Component* mono, bool threaded = true);
    static void UpdateContinuousHaptic(float intensity, float sharpness, float duration,
                                       bool threaded = true);
    static void StopContinuousHaptic();
    static void StopAllHaptics();
    static void ReleaseVibration();
    static bool IsVibrateEnabled();
    static void ManifestAdder();
};

}  // namespace Managers
