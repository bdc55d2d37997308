/*
 * Plays scripted finger presses, drags and lifts through a real input manager into a drag
 * controller, then checks the target, the follower and the press and release counts. Each test
 * builds and starts its scene with Make and feeds pointer events to the input's relay with Play. A
 * drag moves the target at once, while the follower closes in as frames are stepped. The expected
 * positions rest on the controller's defaults: 0.05 units per pixel and clamps from -1 to 1 on
 * both axes.
 */
#include "minigames/common/drag_controller_base.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/input/input_event_handler.h"
#include "engine/core/game_object.h"
#include "engine/testing/test_world.h"
#include "minigames/common/shirt_cleaning_input_manager.h"

namespace GameMechBehaviours::MiniGames {
namespace {

using engine::PointerEventData;
using engine::Vector3;

// A copy with linear smoothing that tilts about z by x degrees; it counts its presses and
// releases.
class Drag : public DragControllerBase {
public:
    int selected = 0;
    int released = 0;
    bool halfLife = false;
    bool tilts = false;

    // Fills the references a scene would otherwise supply. It has to run before the controller
    // starts, because starting subscribes to the input and places the target at the follower.
    void Wire(ShirtCleaningInputManager* input, engine::Transform* moving,
              engine::Transform* target, engine::Transform* angular) {
        _inputManager = engine::Ref<ShirtCleaningInputManager>(input);
        _movingObject = engine::Ref<engine::Transform>(moving);
        _targetPosWithoutLerp = engine::Ref<engine::Transform>(target);
        _angularObject = engine::Ref<engine::Transform>(angular);
    }
    void OnObjectSelected() override { ++selected; }
    void OnObjectRelease() override { ++released; }

protected:
    // With the default sensitivity of 5 and the fixture's 0.02 s frame, this gives 0.1 for linear
    // and about 0.067 for half-life.
    float SmoothTime(float dt) const override {
        return halfLife ? HalfLifeSmoothTime(dt, ControlLerpSensitivity)
                        : LinearSmoothTime(dt, ControlLerpSensitivity);
    }
    // The factor is ten degrees per unit of x, so a follower at x 0.5 tilts by 5 degrees about z.
    std::optional<Vector3> Tilt(float x) const override {
        if (!tilts) return std::nullopt;
        return Vector3(0.f, 0.f, x * 10.f);
    }
};

class DragControllerTest : public ::testing::Test {
protected:
    // Builds input and controller on inactive objects, so their settings and references are in
    // place before activation. The input goes active before the controller that subscribes to it,
    // and the frame stepped at the end lets the controller start. May be called again in one test;
    // the pointers then refer to the newest scene.
    void Make(bool multiTouch = true, Vector3 targetParentAt = {0, 0, 0}) {
        auto* inputGo = tw.Make("Input");
        inputGo->SetActive(false);
        input = inputGo->AddComponent<ShirtCleaningInputManager>();
        if (!multiTouch) {
            // The flag is private, so it is set the way content sets it, through Reflect. This
            // must precede activation, when InitOnActivate copies it to the base.
            engine::Json j = {{"_multiTouchSupport", false}};
            engine::Fields f(engine::Fields::Mode::Read, &j, nullptr);
            input->Reflect(f);
        }
        auto* frame = tw.Make("Frame");
        frame->transform()->set_position(targetParentAt);
        target = tw.Make("Target", frame)->transform();
        moving = tw.Make("Moving")->transform();
        angular = tw.Make("Angular", moving->gameObject())->transform();
        auto* ctrlGo = tw.Make("Controller");
        ctrlGo->SetActive(false);
        drag = ctrlGo->AddComponent<Drag>();
        drag->Wire(input, moving, target, angular);
        inputGo->SetActive(true);
        ctrlGo->SetActive(true);
        tw.StepFrame();
        // Looked up only once the input is active and a frame has passed; every scripted event
        // goes through it.
        relay = input->GetComponent<InputEventHandler>();
        ASSERT_NE(relay, nullptr);
    }
    // "0d" presses finger 0, "1m+10,0" drags finger 1 by (10, 0), "0u" lifts finger 0.
    void Play(const std::string& script) {
        std::istringstream in(script);
        std::string op;
        while (in >> op) {
            PointerEventData d;
            // The finger id is a single digit, and the letter after it picks the event. Anything
            // but 'm' or 'd' counts as a lift, so a mistyped letter releases the finger.
            d.pointerId = op[0] - '0';
            if (op[1] == 'm') {
                float x = 0, y = 0;
                std::sscanf(op.c_str() + 2, "%f,%f", &x, &y);
                d.delta = {x, y};
                relay->OnDrag(d);
            } else if (op[1] == 'd') {
                relay->OnPointerDown(d);
            } else {
                relay->OnPointerUp(d);
            }
        }
    }

    // The fixed 0.02 s frame is what the smoothing figures in these tests are worked out from.
    engine::testing::TestWorld tw{0.02};
    ShirtCleaningInputManager* input = nullptr;
    InputEventHandler* relay = nullptr;
    Drag* drag = nullptr;
    engine::Transform* target = nullptr;
    engine::Transform* moving = nullptr;
    engine::Transform* angular = nullptr;
};

TEST_F(DragControllerTest, DragsMoveTheTargetInsideTheClamps) {
    struct Case {
        const char* name;
        const char* script;
        float x, y;
    };
    // Pixels times 0.05, summed and clamped: 6 + 6 gives 0.6, and -2 gives -0.1; -300 would give
    // -15 and stops at -1. In the hand-over case finger 1 takes over, so 10 and 4 give 0.5 and
    // 0.2.
    const Case cases[] = {
        {"100 px right at 0.05 clamps at 1", "0d 0m+100,0", 1.f, 0.f},
        {"small moves add up", "0d 0m+6,0 0m+6,-2", 0.6f, -0.1f},
        {"both axes clamp", "0d 0m-300,300", -1.f, 1.f},
        {"a new drag goes on from where the last left it", "0d 0m+4,0 0u 0d 0m+4,0", 0.4f, 0.f},
        {"another finger's drag does nothing", "0d 1d 1m+10,10", 0.f, 0.f},
        {"multi-touch hands the drag to the finger left down", "0d 1d 0u 1m+10,0 1m+0,4", 0.5f,
         0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        Play(c.script);
        EXPECT_NEAR(target->localPosition().x, c.x, 1e-5f);
        EXPECT_NEAR(target->localPosition().y, c.y, 1e-5f);
        // The old controller and input go, with a frame to let them, before the next case builds
        // its own.
        engine::Destroy(drag->gameObject());
        engine::Destroy(input->gameObject());
        tw.StepFrame();
    }
}

// Finger 1 is still down when finger 0 lifts, so the press carries on: no second selection, and
// the release comes only when finger 1 lifts too.
TEST_F(DragControllerTest, TheHandOverIsNoRelease) {
    Make();
    Play("0d 1d 0u");
    EXPECT_EQ(drag->selected, 1);
    EXPECT_EQ(drag->released, 0);
    Play("1u");
    EXPECT_EQ(drag->released, 1);
}

// Here lifting finger 0 ends the press although finger 1 is still down, and finger 1's later drag
// finds nothing to move.
TEST_F(DragControllerTest, WithoutMultiTouchTheSecondFingerIsIgnored) {
    Make(false);
    Play("0d 1d 0u 1m+10,0");
    EXPECT_FLOAT_EQ(target->localPosition().x, 0.f);
    EXPECT_EQ(drag->released, 1);
}

TEST_F(DragControllerTest, ClampsHoldInTheTargetParentsSpace) {
    // The frame sits 5 to the right: the clamps are about it, not about the world's origin.
    Make(true, {5, 0, 0});
    // Starts the target at the frame's own origin, so 10 px give 0.5 locally and 5 + 0.5 = 5.5 in
    // the world.
    target->set_localPosition({0, 0, 0});
    Play("0d 0m+10,0");
    EXPECT_NEAR(target->localPosition().x, 0.5f, 1e-5f);
    EXPECT_NEAR(target->position().x, 5.5f, 1e-5f);
}

TEST_F(DragControllerTest, DeltaXIsStoredAfterTheDragListenersRan) {
    Make();
    std::vector<float> seen;
    // Records the stored value from inside the event: the first drag still sees the initial 0, the
    // second sees the first one's 3.
    input->OnDrag.Add([&](const PointerEventData&) { seen.push_back(input->DeltaX); });
    Play("0d 0m+3,0 0m-7,0");
    EXPECT_EQ(seen, (std::vector<float>{0.f, 3.f}));
    EXPECT_FLOAT_EQ(input->DeltaX, -7.f);
    Play("0u");
    EXPECT_FLOAT_EQ(input->DeltaX, -7.f) << "a release keeps the last delta";
}

TEST_F(DragControllerTest, TheFollowerClosesInAndTilts) {
    Make();
    drag->tilts = true;
    EXPECT_EQ(target->position(), moving->position()) << "the target starts at the follower";
    // 20 px make exactly 1, the right clamp, so the follower has a full unit to cover.
    Play("0d 0m+20,0");
    tw.StepFrame();
    const float first = moving->position().x;
    EXPECT_GT(first, 0.f);
    EXPECT_LT(first, 1.f);
    // The follower stood at 0 before this frame, so a matching angle shows that the tilt uses its
    // position after the move.
    EXPECT_NEAR(drag->currentEulerAngles.z, first * 10.f, 1e-4f);
    EXPECT_LT(
        engine::Quat::Angle(angular->rotation(), engine::Quat::Euler(drag->currentEulerAngles)),
        0.01f);
    tw.StepSeconds(3);
    EXPECT_NEAR(moving->position().x, 1.f, 1e-3f);
    // Disposed, drags no longer reach it.
    drag->Dispose();
    EXPECT_FALSE(drag->subscribed());
    // Were it still subscribed, -20 px would take the target from 1 back to 0.
    Play("0m-20,0");
    EXPECT_FLOAT_EQ(target->localPosition().x, 1.f);
}

TEST_F(DragControllerTest, TheTwoSmoothingTimesDiffer) {
    // dt 0.02, k 5: linear 0.1, half-life 1 - 0.5^0.1 (about 0.067), so half-life closes faster.
    EXPECT_FLOAT_EQ(DragControllerBase::LinearSmoothTime(0.02f, 5.f), 0.1f);
    EXPECT_NEAR(DragControllerBase::HalfLifeSmoothTime(0.02f, 5.f), 0.0669670f, 1e-6f);
    float reached[2];
    for (int i = 0; i < 2; ++i) {
        Make();
        // Set after Make has already stepped a frame, which is harmless because the target and
        // follower still coincide then.
        drag->halfLife = i == 1;
        Play("0d 0m+20,0");
        tw.StepFrames(3);
        reached[i] = moving->position().x;
        engine::Destroy(drag->gameObject());
        engine::Destroy(input->gameObject());
        engine::Destroy(moving->gameObject());
        tw.StepFrame();
    }
    // The shorter smoothing time must have carried the follower further in the same three frames.
    EXPECT_GT(reached[1], reached[0]);
}

// One frame is enough to move a running follower, so an exact 0 after ten shows that the smoothing
// was skipped.
TEST_F(DragControllerTest, AFinishedGameStopsTheFollower) {
    Make();
    drag->_isGameFinished = true;
    Play("0d 0m+20,0");
    tw.StepFrames(10);
    EXPECT_FLOAT_EQ(moving->position().x, 0.f);
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
