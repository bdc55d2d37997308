/*
 * Checks the stick's radius, its steering ratio, its moving centre and how it treats several
 * fingers. The tests call the pointer relay on the stick's own object, so each press, drag and
 * lift passes through the finger tracking in PlayerInputBase before it reaches the stick.
 * Listeners added in SetUp record the events raised, and the tests compare those records with the
 * stick's public state.
 */
#include "core/input/joystick_ratio_input_manager.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <vector>

#include "engine/render/screen.h"
#include "engine/testing/test_world.h"

namespace {

using engine::PointerEventData;
using engine::Vector2;
using engine::Vector3;

class JoystickTest : public ::testing::Test {
protected:
    engine::testing::TestWorld world;
    JoystickRatio_InputManager* stick = nullptr;
    InputEventHandler* relay = nullptr;
    std::vector<Vector3> selected, dragging;
    int releases = 0;

    // A 1080-pixel-wide screen: a 216-pixel stick.
    void SetUp() override {
        // The size must be set before the stick is built, because the constructor reads the width
        // once.
        engine::Screen::SetSize(1080, 1920);
        stick = world.MakeWith<JoystickRatio_InputManager>("Stick");
        // One frame lets Start run; until then the stick has not subscribed to the relay and
        // pointer calls would not reach it.
        world.StepFrame();
        relay = stick->GetComponent<InputEventHandler>();
        stick->OnSelected.Add([this](Vector3 v) { selected.push_back(v); });
        stick->OnDragging.Add([this](Vector3 v) { dragging.push_back(v); });
        stick->OnRelease.Add([this] { ++releases; });
    }
    // The screen size is static and outlasts the fixture, so it is put back for the tests that
    // follow.
    void TearDown() override { engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight); }

    static PointerEventData At(int id, Vector2 p, Vector2 delta = {0.f, 0.f}) {
        PointerEventData d;
        d.pointerId = id;
        d.position = p;
        d.delta = delta;
        return d;
    }
    void Down(int id, Vector2 p, Vector2 delta = {0.f, 0.f}) {
        auto d = At(id, p, delta);
        relay->OnPointerDown(d);
    }
    void Drag(int id, Vector2 p) {
        auto d = At(id, p);
        relay->OnDrag(d);
    }
    void Up(int id, Vector2 p) {
        auto d = At(id, p);
        relay->OnPointerUp(d);
    }
};

// x and y allow for rounding, while z must be exactly 0 because the stick passes a literal zero.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_EQ(a.z, 0.f) << what;
}

TEST_F(JoystickTest, TheRadiusIsAFifthOfTheScreenWidthAtConstruction) {
    EXPECT_FLOAT_EQ(stick->dpadRadius(), 216.f);
    for (int width : {450, 720, 1242}) {
        engine::Screen::SetSize(width, 1920);
        auto* other = world.MakeWith<JoystickRatio_InputManager>("Other");
        EXPECT_FLOAT_EQ(other->dpadRadius(), width / 5.f) << width;
    }
    // Later size changes leave a built stick alone.
    EXPECT_FLOAT_EQ(stick->dpadRadius(), 216.f);
}

// The diagonal case is a 3-4-5 triangle: the offset (648, 864) is 1080 long, five radii, so its
// direction is (0.6, 0.8). The centre ends one radius behind the finger, at (1018.4, 1191.2).
TEST_F(JoystickTest, TheRatioSteersAndTheCentreFollowsPastTheRim) {
    struct Case {
        const char* name;
        Vector2 to;  // from a press at (500, 500)
        Vector3 ratio;
        Vector2 centre;
    };
    const float r = 216.f;
    const Case cases[] = {
        {"twice the radius right: full ratio, centre one radius behind", {500.f + 2 * r, 500.f},
         {1.f, 0.f, 0.f}, {500.f + r, 500.f}},
        {"within the radius: a shorter ratio, the centre stays", {500.f + 0.5f * r, 500.f - 0.25f * r},
         {0.5f, -0.25f, 0.f}, {500.f, 500.f}},
        {"diagonally past the rim", {500.f + 3 * r, 500.f + 4 * r}, {0.6f, 0.8f, 0.f},
         {500.f + 3 * r - 0.6f * r, 500.f + 4 * r - 0.8f * r}},
    };
    // One stick serves all the cases, so each must end with a lift; a finger still tracked would
    // keep the next press from starting afresh.
    for (const Case& c : cases) {
        dragging.clear();
        Down(0, {500.f, 500.f}, {3.f, -2.f});
        ASSERT_FALSE(selected.empty());
        ExpectNear(selected.back(), {3.f, -2.f, 0.f}, "the press reports its delta");
        EXPECT_EQ(stick->dpadCenter(), Vector2(500.f, 500.f)) << c.name;
        Drag(0, c.to);
        ASSERT_EQ(dragging.size(), 1u) << c.name;
        ExpectNear(dragging.back(), c.ratio, c.name);
        EXPECT_NEAR(stick->dpadCenter().x, c.centre.x, 1e-3f) << c.name;
        EXPECT_NEAR(stick->dpadCenter().y, c.centre.y, 1e-3f) << c.name;
        EXPECT_LE(glm::length(stick->currentDeltaRatio), 1.f + 1e-5f) << c.name;

        const int releasesBefore = releases;
        Up(0, c.to);
        EXPECT_EQ(releases, releasesBefore + 1) << c.name;
        EXPECT_EQ(stick->currentDeltaRatio, Vector2(0.f, 0.f)) << c.name;
        // The lift happens where the last drag ended, and the stick moves its centre to that last
        // known position.
        EXPECT_EQ(stick->dpadCenter(), c.to) << c.name;
    }
}

// Finger 1 goes down while finger 0 is tracked, so it is listed but raises no selection. Lifting
// finger 0 hands over the tracking, and a release comes when the last finger is up.
TEST_F(JoystickTest, OtherFingersAreSilentAndTrackingPassesWithoutARelease) {
    Down(0, {100.f, 100.f});
    Down(1, {800.f, 800.f});
    Drag(1, {900.f, 900.f});
    EXPECT_TRUE(dragging.empty()) << "a second finger's drags produce no event";
    EXPECT_EQ(selected.size(), 1u);

    Up(0, {100.f, 100.f});
    EXPECT_EQ(releases, 0);
    // The new finger is measured from the centre the first one left.
    Drag(1, {100.f + 100.f, 100.f});
    ASSERT_EQ(dragging.size(), 1u);
    ExpectNear(dragging.back(), {100.f / 216.f, 0.f, 0.f}, "measured from the old centre");

    Up(1, {200.f, 100.f});
    EXPECT_EQ(releases, 1);
}

}  // namespace
