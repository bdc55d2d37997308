/*
 * Injects touch phases and steps the world one frame after each, remembering every finger's last
 * point between calls. Press stores the point, DragTo starts from it and moves it, and Release
 * ends the touch there and forgets it.
 */
#include "engine/testing/pointer.h"

#include <map>

#include "engine/backend/input_replay.h"
#include "engine/core/statics.h"
#include "engine/input/input.h"

namespace engine::testing {

namespace {
// Where each finger is, so drags and releases need no position. Per process, like the fingers
// of the one device a test drives.
std::map<int, Vector2>& Fingers() {
    static std::map<int, Vector2> fingers;
    return fingers;
}
ENGINE_STATIC_RESET([] { Fingers().clear(); });
}  // namespace

void Press(TestWorld& tw, const Vector2& at, int finger) {
    Fingers()[finger] = at;
    Input::InjectTouch(finger, TouchPhase::Began, at);
    tw.StepFrame();
}

void DragTo(TestWorld& tw, const Vector2& to, int finger, int steps) {
    // A finger with no stored point starts at the target, so all its moves land there.
    Vector2 from = Fingers().count(finger) ? Fingers()[finger] : to;
    // Keeps the division below from dividing by zero and makes at least one move.
    if (steps < 1) steps = 1;
    for (int i = 1; i <= steps; ++i) {
        // From (0,0) to (30,0) in 3 steps gives x = 10, 20, 30; the first move already leaves the
        // start.
        Vector2 p = from + (to - from) * (float(i) / float(steps));
        Input::InjectTouch(finger, TouchPhase::Moved, p);
        tw.StepFrame();
    }
    Fingers()[finger] = to;
}

void Release(TestWorld& tw, int finger) {
    Vector2 at = Fingers().count(finger) ? Fingers()[finger] : Vector2(0, 0);
    Fingers().erase(finger);
    Input::InjectTouch(finger, TouchPhase::Ended, at);
    tw.StepFrame();
}

void Tap(TestWorld& tw, const Vector2& at, int finger) {
    Press(tw, at, finger);
    Release(tw, finger);
}

bool TapOn(TestWorld& tw, GameObject* go, int finger) {
    auto at = ScreenPositionOf(go);
    if (!at) return false;
    Tap(tw, *at, finger);
    return true;
}

}  // namespace engine::testing
