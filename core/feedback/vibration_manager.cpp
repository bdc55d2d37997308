#include "core/feedback/vibration_manager.h"

#include "core/game/game_data_manager.h"

namespace Managers {

bool VibrationManager::IsVibrateEnabled() {
    return GameDataManager::HasInstance() && GameDataManager::IsVibrateEnabled();
}

void VibrationManager::Vibrate() {
    if (!IsVibrateEnabled()) return;
}

void VibrationManager::Vibrate(HapticKind) {
    if (!IsVibrateEnabled()) return;
}

void VibrationManager::TransientVibration(float, float) {
    if (!IsVibrateEnabled()) return;
}

void VibrationManager::TriggerVibration(HapticKind, float, float, bool) {
    if (!IsVibrateEnabled()) return;
}

void VibrationManager::TriggerVibration(const std::vector<HapticKind>&, float, bool, float, bool) {
    if (!IsVibrateEnabled()) return;
}

void VibrationManager::ContinuousHaptic(float, float, float, engine::Component*, bool) {}

void VibrationManager::UpdateContinuousHaptic(float, float, float, bool) {}

void VibrationManager::StopContinuousHaptic() {}

void VibrationManager::StopAllHaptics() {}

void VibrationManager::ReleaseVibration() {}

void VibrationManager::ManifestAdder() {}

}  // namespace Managers
