#pragma once
// Turns an object's authored animation events into events its listeners subscribe to. The
// animations call the three entry points by name.
#include <string>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace Utilities {

class AnimEventTriggerDetector : public engine::Script {
    ENGINE_COMPONENT(AnimEventTriggerDetector)
public:
    engine::Event<const std::string&> AnimEventOccured;
    engine::Event<float> AnimEventOccuredWithFloat;
    engine::Event<> AnimEventOccuredNonParam;

    void OnAnimEvent(const std::string& eventKey) { AnimEventOccured.Raise(eventKey); }
    void OnAnimEventWithFloat(float value) { AnimEventOccuredWithFloat.Raise(value); }
    void OnAnimEventNonParam() { AnimEventOccuredNonParam.Raise(); }

    static void RegisterOperations(engine::Operations<AnimEventTriggerDetector>& ops);
};

}  // namespace Utilities
