#pragma once
// Reports touches to the game-progress bindings: each frame, a touch that has just begun as the
// last finger raises TouchDownTracked, then one that has just ended raises TouchUpTracked, both
// with the touch count. It sits on the services' boot parent, which lives for the whole run.
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

class TouchTrackingManager : public engine::Script {
    ENGINE_COMPONENT(TouchTrackingManager)
public:
    static engine::Event<int>& TouchDownTracked();
    static engine::Event<int>& TouchUpTracked();

    void Update() override;
};
