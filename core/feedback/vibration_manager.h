#pragma once
// The one way the game plays haptics. Requests are dropped while the player has vibration off,
// and a short priority window throttles bursts: while a claim is open only a stronger request
// plays (and takes the window over); equal or weaker ones are dropped, never queued. The windows
// run on unscaled time so throttling holds while the game is frozen.
#include <memory>
#include <vector>

#include "core/feedback/haptic_kind.h"

namespace engine {
class Component;
}
namespace Utilities {
class TweenWrapper;
}

namespace Managers {

class VibrationManager {
public:
    // Claim priorities.
    static constexpr int kPlainPriority = 1;
    static constexpr int kTypedPriority = 2;
    static constexpr int kTransientPriority = 3;
    static constexpr int kRepeatedPriority = 6;
    // How long a one-shot holds its claim.
    static constexpr float kWindowSeconds = 0.2f;

    static void Vibrate();
    static void Vibrate(HapticKind hapticType);
    static void TransientVibration(float intensity, float sharpness);
    // The kind `vibrateAmountForSecond` times a second for `seconds`, plus one last time at the end.
    static void TriggerVibration(HapticKind hapticType, float seconds, float vibrateAmountForSecond,
                                 bool ignoreTimeScale);
    // The same, walking the kinds in order or picking one at random for every play.
    static void TriggerVibration(const std::vector<HapticKind>& hapticType, float seconds,
                                 bool isRandom, float vibrateAmountForSecond, bool ignoreTimeScale);
    // Continuous haptics are not played by this game; these only look at the switch.
    static void ContinuousHaptic(float intensity, float sharpness, float duration,
                                 engine::Component* mono, bool threaded = true);
    static void UpdateContinuousHaptic(float intensity, float sharpness, float duration,
                                       bool threaded = true);
    static void StopContinuousHaptic();
    static void StopAllHaptics();
    // Closes every window and repeat (a pending repeat plays its last haptic) and silences the
    // device, whatever the switch says.
    static void ReleaseVibration();
    static bool IsVibrateEnabled();
    static void ManifestAdder();

    // The open claim's priority, -1 when none.
    static int androidVibrating();

private:
    static bool Claim(int priority, float windowSeconds);
    static void StartRepeat(std::shared_ptr<std::vector<HapticKind>> kinds, bool isRandom,
                            float seconds, float vibrateAmountForSecond, bool ignoreTimeScale);
};

}  // namespace Managers
