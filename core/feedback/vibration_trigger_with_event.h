#pragma once
// Haptics called by name from authored animation events, through the haptics facade's rules.
#include "core/feedback/haptic_kind.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace Utilities {

class VibrationTriggerWithEvent : public engine::Script {
    ENGINE_COMPONENT(VibrationTriggerWithEvent)
public:
    static constexpr float kSharpnessUp = 1.0f;
    static constexpr float kSharpnessDown = 0.3f;

    void TriggerVibration(HapticKind hapticType);
    void TriggerTransientHapticUp(float intensity);
    void TriggerTransientHapticDown(float intensity);

    static void RegisterOperations(engine::Operations<VibrationTriggerWithEvent>& ops);
};

}  // namespace Utilities
