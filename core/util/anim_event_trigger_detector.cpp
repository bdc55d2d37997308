/*
 * Registers the component and binds its three entry points to the strings that animations call, so
 * those strings must match the authored animation events.
 */
#include "core/util/anim_event_trigger_detector.h"

namespace Utilities {

ENGINE_REGISTER_COMPONENT(AnimEventTriggerDetector);

void AnimEventTriggerDetector::RegisterOperations(
    engine::Operations<AnimEventTriggerDetector>& ops) {
    ops.Add("OnAnimEvent", &AnimEventTriggerDetector::OnAnimEvent);
    ops.Add("OnAnimEventWithFloat", &AnimEventTriggerDetector::OnAnimEventWithFloat);
    ops.Add("OnAnimEventNonParam", &AnimEventTriggerDetector::OnAnimEventNonParam);
}

}  // namespace Utilities
