/*
 * Writes a drag as script text, with one running clock shared by all lines. Each waypoint gets a
 * straight leg, a pause, scrub strokes and a return to its centre, where the next leg begins.
 */
#include "minigames/testing/drag_route.h"

#include <string>

namespace minigames::testing {

std::string DragRoute::Script(const std::vector<engine::Vector2>& waypoints) const {
    std::string s;
    double t = 0;
    auto line = [&](const char* what, const engine::Vector2& p) {
        s += "at " + std::to_string(t) + " " + what + " " + std::to_string(p.x) + " " +
             std::to_string(p.y) + "\n";
    };
    line("down", finger);
    engine::Vector2 at = finger;
    for (const engine::Vector2& w : waypoints) {
        // Measured from the starting point, not the last waypoint: 1 unit at 0.05 per pixel puts
        // the finger 20 pixels from where it went down.
        const engine::Vector2 to = finger + (w - from) / unitsPerPixel;
        for (int i = 1; i <= stepsPerLeg; ++i) {
            t += dt;
            line("drag", at + (to - at) * (float(i) / float(stepsPerLeg)));
        }
        at = to;
        t += 0.25;  // the tool catches up
        for (int i = 0; i < scrubs; ++i) {
            const float side = i % 2 ? -1.f : 1.f;
            const float lift = i % 4 < 2 ? 0.4f : -0.4f;
            for (int k = 1; k <= 3; ++k) {
                t += dt;
                line("drag", to + engine::Vector2(side, lift) * (scrubPixels * float(k) / 3.f));
            }
        }
        t += dt;
        line("drag", to);
    }
    t += dt;
    line("up", at);
    return s;
}

}  // namespace minigames::testing
