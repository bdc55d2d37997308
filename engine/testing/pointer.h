#pragma once
// Finger gestures for tests: each call injects one step and runs one frame, so handlers have
// seen it when the call returns.
#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "engine/testing/test_world.h"

namespace engine::testing {

void Press(TestWorld& tw, const Vector2& at, int finger = 0);
// Moves the finger to `to` in `steps` frames of equal moves.
void DragTo(TestWorld& tw, const Vector2& to, int finger = 0, int steps = 1);
void Release(TestWorld& tw, int finger = 0);
// Press and release at one point: two frames.
void Tap(TestWorld& tw, const Vector2& at, int finger = 0);
// Taps the screen point of an object (an interface rectangle's centre, or where the main camera
// sees a 3D object); false, with nothing injected, when it has none.
bool TapOn(TestWorld& tw, GameObject* go, int finger = 0);

}  // namespace engine::testing
