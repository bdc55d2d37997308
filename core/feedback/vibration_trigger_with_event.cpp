/*
 * Lets authored animation events reach VibrationManager. A preset kind is passed on unchanged,
 * while the transient calls take only an intensity and add a fixed sharpness, 1.0 for up and 0.3
 * for down.
 */
#include "core/feedback/vibration_trigger_with_event.h"

#include "core/feedback/vibration_manager.h"

namespace Utilities {

ENGINE_REGISTER_COMPONENT(VibrationTriggerWithEvent);

void VibrationTriggerWithEvent::TriggerVibration(HapticKind hapticType) {
    Managers::VibrationManager::Vibrate(hapticType);
}

void VibrationTriggerWithEvent::TriggerTransientHapticUp(float intensity) {
    Managers::VibrationManager::TransientVibration(intensity, kSharpnessUp);
}

void VibrationTriggerWithEvent::TriggerTransientHapticDown(float intensity) {
    Managers::VibrationManager::TransientVibration(intensity, kSharpnessDown);
}

void VibrationTriggerWithEvent::RegisterOperations(
    engine::Operations<VibrationTriggerWithEvent>& ops) {
    // Events find these methods by the string, so renaming one here breaks the events that use it.
    ops.Add("TriggerVibration", &VibrationTriggerWithEvent::TriggerVibration);
    ops.Add("TriggerTransientHapticUp", &VibrationTriggerWithEvent::TriggerTransientHapticUp);
    ops.Add("TriggerTransientHapticDown", &VibrationTriggerWithEvent::TriggerTransientHapticDown);
}

}  // namespace Utilities
