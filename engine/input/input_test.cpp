/*
 * Drives the input system as a backend would: inject events, step the test world one frame, then
 * read the state through the static Input calls. Between them the tests pin down how events are
 * spread over frames, how mouse and first finger stand in for each other, and which events are
 * held back or dropped. The order of injections and frames matters, since an event shows up no
 * earlier than the next step.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/testing/test_world.h"

namespace engine {
namespace {

class InputTest : public ::testing::Test {
protected:
    testing::TestWorld tw;
    // Returns a copy, so a test can still look at one frame's touches after stepping to the next.
    std::vector<Touch> Frame() {
        tw.StepFrame();
        return Input::touches();
    }
};

TEST_F(InputTest, TouchPhasesAcrossFrames) {
    Input::InjectTouch(3, TouchPhase::Began, {10, 20});
    auto t = Frame();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].fingerId, 3);
    EXPECT_EQ(t[0].phase, TouchPhase::Began);
    EXPECT_EQ(t[0].position, Vector2(10, 20));

    // Nothing was injected, so the finger that is still down rests with a zero delta.
    t = Frame();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(t[0].deltaPosition, Vector2(0, 0));

    // Several moves in one frame add up to one delta.
    Input::InjectTouch(3, TouchPhase::Moved, {15, 20});
    Input::InjectTouch(3, TouchPhase::Moved, {18, 24});
    t = Frame();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, TouchPhase::Moved);
    EXPECT_EQ(t[0].position, Vector2(18, 24));
    // The sum of (5, 0) and (3, 4), while rawPosition below still holds the point of the press.
    EXPECT_EQ(t[0].deltaPosition, Vector2(8, 4));
    EXPECT_EQ(t[0].rawPosition, Vector2(10, 20));

    Input::InjectTouch(3, TouchPhase::Ended, {18, 24});
    t = Frame();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, TouchPhase::Ended);
    // A lifted finger is reported for one frame and then removed.
    EXPECT_TRUE(Frame().empty());
}

TEST_F(InputTest, EveryPhaseIsSeenWhenInjectedInOneFrame) {
    // A tap faster than a frame, and a drag that ends in the frame it moved.
    Input::InjectTouch(0, TouchPhase::Began, {1, 1});
    Input::InjectTouch(0, TouchPhase::Moved, {5, 1});
    Input::InjectTouch(0, TouchPhase::Ended, {5, 1});
    std::vector<TouchPhase> phases;
    std::vector<Vector2> positions;
    // Three events need three frames, because the move waits for the press and the lift waits for
    // the move. The fourth frame is empty and is skipped.
    for (int i = 0; i < 4; ++i) {
        auto t = Frame();
        if (t.empty()) continue;
        phases.push_back(t[0].phase);
        positions.push_back(t[0].position);
    }
    EXPECT_EQ(phases, (std::vector{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
    // The press is reported where it happened, not at (5, 1), although the move was already
    // queued.
    EXPECT_EQ(positions[0], Vector2(1, 1));
    EXPECT_EQ(positions[1], Vector2(5, 1));
}

TEST_F(InputTest, MouseIsFingerZeroAndButtonZero) {
    Input::InjectMouseMove({50, 60});
    Frame();
    // Hovering without a button moves the pointer but makes no finger.
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), Vector3(50, 60, 0));
    EXPECT_TRUE(Input::mousePresent());

    Input::InjectMouseButton(0, true, {50, 60});
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    Input::InjectMouseMove({70, 60});
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The pointer move goes to the held finger 0: 70 - 50 = 20 pixels along x.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(20, 0));

    Input::InjectMouseButton(0, false, {70, 60});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // In the frame of the release the button already reads as not held.
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    // The right button is no finger.
    Input::InjectMouseButton(1, true, {1, 1});
    Frame();
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, FirstFingerDrivesTheMouseButtonWithoutAMouse) {
    Input::InjectTouch(4, TouchPhase::Began, {30, 40});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // With no mouse button held, the pointer position follows the first finger.
    EXPECT_EQ(Input::mousePosition(), Vector3(30, 40, 0));
    Input::InjectTouch(4, TouchPhase::Ended, {30, 40});
    Frame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frame();
    // The up flag and the lifted finger are both gone one frame after the lift.
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, MultiTouchOffReportsOnlyTheFirstFingerUntilItLifts) {
    Input::set_multiTouchEnabled(false);
    Input::InjectTouch(1, TouchPhase::Began, {1, 1});
    Input::InjectTouch(2, TouchPhase::Began, {2, 2});
    auto t = Frame();
    // Both fingers went down in this frame; the one injected first becomes the primary finger.
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].fingerId, 1);

    Input::InjectTouch(1, TouchPhase::Ended, {1, 1});
    t = Frame();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].phase, TouchPhase::Ended);
    // Finger 2 went down while another was tracked: it stays unseen.
    EXPECT_TRUE(Frame().empty());
    // Finger 2 is still down and earlier in the list, but finger 3 is the one in phase Began, so
    // it is adopted.
    Input::InjectTouch(3, TouchPhase::Began, {3, 3});
    t = Frame();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].fingerId, 3);

    Input::set_multiTouchEnabled(true);
    t = Frame();
    // Fingers 2 and 3 were tracked all along, so both appear once the limit is off.
    EXPECT_EQ(t.size(), 2u);
}

TEST_F(InputTest, CancelAllLiftsEveryFinger) {
    Input::InjectTouch(1, TouchPhase::Began, {1, 1});
    Input::InjectTouch(2, TouchPhase::Began, {2, 2});
    Frame();
    Input::InjectCancelAll();
    Input::InjectTouch(5, TouchPhase::Began, {5, 5});  // after the cancel: next frame
    auto t = Frame();
    // Finger 5 is not among them: its press is held back until the canceled fingers have been
    // reported.
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].phase, TouchPhase::Canceled);
    EXPECT_EQ(t[1].phase, TouchPhase::Canceled);
    t = Frame();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].fingerId, 5);
}

TEST_F(InputTest, MovesOfUnknownFingersAndNegativeIdsAreDropped) {
    Input::InjectTouch(9, TouchPhase::Moved, {1, 1});
    Input::InjectTouch(-1, TouchPhase::Began, {1, 1});
    // Both events are used up rather than queued again, so they cannot turn up in a later frame.
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // out of range: a blank touch
}

}  // namespace
}  // namespace engine
