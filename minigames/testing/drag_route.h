#pragma once
// An input script that keeps one finger down while it drags a drag controller's target through
// waypoints and scrubs around each, for minigames whose tools follow relative drags. Positions
// are the target's local x and y; `unitsPerPixel` is the controller's step.
#include <string>
#include <vector>

#include "engine/math/math.h"

namespace minigames::testing {

struct DragRoute {
    engine::Vector2 from;  // where the target is when the finger goes down
    float unitsPerPixel = 0.05f;
    engine::Vector2 finger{225, 400};  // where the finger goes down, screen pixels
    int stepsPerLeg = 10;
    int scrubs = 8;          // small strokes back and forth at each waypoint
    float scrubPixels = 12;  // their half width
    double dt = 1.0 / 60;

    // "at ... down", the drags, "at ... up"; times from 0.
    std::string Script(const std::vector<engine::Vector2>& waypoints) const;
};

}  // namespace minigames::testing
