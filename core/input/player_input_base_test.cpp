/*
 * Tests which finger PlayerInputBase follows, what its subclass hears and when. RecordingInput
 * writes each hook call as a short string, and the tests feed pointer events to the relay and
 * compare the resulting list. Most of them call the relay directly, while the last one injects
 * touches and lets the engine's event system deliver them. An input must be through its Start
 * before events are sent, since the subscriptions are made there.
 */
#include "core/input/player_input_base.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/input/extended_input_event_handler.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/testing/test_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace {

using engine::PointerEventData;

// Writes every call it gets as "selected 0", "dragged 1", "others 2", "released 0",
// "changed 0->1"; a press also notes the tracked finger the base reports during the call.
class RecordingInput : public PlayerInputBase {
public:
    // Copied into MultiTouchSupport by InitOnActivate, so it has to be set before Start runs; a
    // later change has no effect until the next activation.
    bool multiTouch = false;
    std::vector<std::string> calls;
    // Starts at -2 because -1 is a real answer, meaning that no finger was tracked during the
    // press.
    int trackedDuringSelect = -2;
    int activations = 0;

    void OnMultitouchOtherFingersDragged(const PointerEventData& d) override {
        Note("others", d.pointerId);
    }
    void OnObjectDragged(const PointerEventData& d) override { Note("dragged", d.pointerId); }
    void OnObjectSelected(const PointerEventData& d) override {
        // Read inside the hook, since the value can differ once the call has returned.
        trackedDuringSelect = _touchingInputID;
        Note("selected", d.pointerId);
    }
    void OnObjectReleased(const PointerEventData& d) override { Note("released", d.pointerId); }
    void OnFingerChanged(const PointerEventData& old, int newFingerID) override {
        calls.push_back("changed " + std::to_string(old.pointerId) + "->" +
                        std::to_string(newFingerID));
    }
    void InitOnActivate() override {
        // Counted so that a test can tell that Start activates the controller once.
        ++activations;
        MultiTouchSupport = multiTouch;
    }

private:
    void Note(const char* what, int id) { calls.push_back(std::string(what) + " " + std::to_string(id)); }
};

PointerEventData Pointer(int id, engine::Vector2 position = {0.f, 0.f}) {
    PointerEventData d;
    d.pointerId = id;
    d.position = position;
    return d;
}

class PlayerInputBaseTest : public ::testing::Test {
protected:
    engine::testing::TestWorld world;

    // The object is inactive while the component is added, which leaves room to set multiTouch
    // before Awake and Start can run.
    RecordingInput* MakeInput(bool multiTouch) {
        auto* go = world.Make("Input");
        go->SetActive(false);
        auto* input = go->AddComponent<RecordingInput>();
        input->multiTouch = multiTouch;
        go->SetActive(true);
        world.StepFrame();  // Start: subscribed and activated
        return input;
    }

    // "0d" presses finger 0, "1m" drags finger 1, "0u" lifts finger 0.
    static void Play(InputEventHandler* relay, const std::string& script) {
        // Steps are separated by spaces, and each is one digit for the finger and one letter for
        // the action. Finger ids are therefore limited to 0 to 9, and a letter outside the switch
        // does nothing.
        std::istringstream in(script);
        std::string op;
        while (in >> op) {
            PointerEventData d = Pointer(op[0] - '0');
            switch (op[1]) {
                case 'd':
                    relay->OnPointerDown(d);
                    break;
                case 'm':
                    relay->OnDrag(d);
                    break;
                case 'u':
                    relay->OnPointerUp(d);
                    break;
            }
        }
    }
};

// Each script is played on a fresh input, and both the recorded calls and the finger tracked at
// the end are compared. In "0d 1d 2d 1u 0u 2m", finger 1 leaves the list first, so lifting 0
// passes the tracking to 2, whose drag is then reported as the tracked one.
TEST_F(PlayerInputBaseTest, FingersAreFollowedAndHandedOver) {
    struct Case {
        const char* name;
        bool multiTouch;
        const char* script;
        std::vector<std::string> calls;
        int trackedAfter;
    };
    const Case cases[] = {
        {"single: a second finger is ignored throughout", false, "0d 1d 1m 0m 1u 0u",
         {"selected 0", "dragged 0", "released 0"}, -1},
        {"single: the next press after a release is tracked", false, "0d 0u 1d 1m",
         {"selected 0", "released 0", "selected 1", "dragged 1"}, 1},
        {"single: drags of a finger never pressed do nothing", false, "3m 3u", {}, -1},
        {"multi: the tracked finger lifts, the other takes over", true, "0d 1d 0u 1m 1u",
         {"selected 0", "changed 0->1", "dragged 1", "released 1"}, -1},
        {"multi: a finger that lifted earlier is not handed the tracking", true,
         "0d 1d 2d 1u 0u 2m", {"selected 0", "changed 0->2", "dragged 2"}, 2},
        {"multi: the other fingers' drags are reported apart", true, "0d 1d 1m 0m",
         {"selected 0", "others 1", "dragged 0"}, 0},
        {"multi: another finger lifting calls nothing", true, "0d 1d 1u 0u",
         {"selected 0", "released 0"}, -1},
    };
    for (const Case& c : cases) {
        RecordingInput* input = MakeInput(c.multiTouch);
        auto* relay = input->GetComponent<InputEventHandler>();
        ASSERT_NE(relay, nullptr);
        Play(relay, c.script);
        EXPECT_EQ(input->calls, c.calls) << c.name;
        EXPECT_EQ(input->touchingInputID(), c.trackedAfter) << c.name;
        // With nothing tracked, no finger may remain listed. Single mode meets this trivially, as
        // it does not fill the list.
        if (c.trackedAfter == -1) {
            EXPECT_TRUE(input->touchIDlist().empty()) << c.name;
        }
        // Removes this case's object and its relay before the next case builds its own.
        engine::DestroyImmediate(input->gameObject());
    }
}

// The two modes differ in order: single mode calls the hook and then stores the id, so the hook
// sees -1, whereas multi-touch mode stores the id first, so the hook sees 4. A subclass that reads
// _touchingInputID during a press depends on this.
TEST_F(PlayerInputBaseTest, ThePressIsReportedBeforeSingleModeTracksTheFinger) {
    RecordingInput* single = MakeInput(false);
    PointerEventData d = Pointer(4, {10.f, 20.f});
    single->GetComponent<InputEventHandler>()->OnPointerDown(d);
    EXPECT_EQ(single->trackedDuringSelect, -1);
    EXPECT_EQ(single->touchingInputID(), 4);
    EXPECT_EQ(single->lastData().position, engine::Vector2(10.f, 20.f));

    RecordingInput* multi = MakeInput(true);
    multi->GetComponent<InputEventHandler>()->OnPointerDown(d);
    EXPECT_EQ(multi->trackedDuringSelect, 4);
}

// Covers both branches of Awake. The bare object ends up with one added relay; the other already
// carries an ExtendedInputEventHandler, which the lookup by InputEventHandler must find, so the
// count stays at 1.
TEST_F(PlayerInputBaseTest, TheRelayIsAddedWhenMissingAndReusedWhenThere) {
    RecordingInput* bare = MakeInput(false);
    EXPECT_EQ(bare->GetComponents<InputEventHandler>().size(), 1u);
    EXPECT_EQ(bare->activations, 1);

    auto* go = world.Make("WithRelay");
    go->SetActive(false);
    auto* extended = go->AddComponent<Utilities::ExtendedInputEventHandler>();
    auto* input = go->AddComponent<RecordingInput>();
    go->SetActive(true);
    world.StepFrame();
    EXPECT_EQ(go->GetComponents<InputEventHandler>().size(), 1u);
    PointerEventData d = Pointer(0);
    // Pressing through the existing relay shows that the input subscribed to that one.
    extended->OnPointerDown(d);
    EXPECT_EQ(input->calls, std::vector<std::string>{"selected 0"});
}

// For each press and lift, the relay's own event must come before the static one. The drag in the
// script adds nothing to the list, because no listener here is attached to drags.
TEST_F(PlayerInputBaseTest, StaticEventsFollowTheInstanceEvents) {
    RecordingInput* input = MakeInput(false);
    auto* relay = input->GetComponent<InputEventHandler>();
    std::vector<std::string> order;
    relay->PointerDowned.Add([&](const PointerEventData&) { order.push_back("down"); });
    relay->PointerUpped.Add([&](const PointerEventData&) { order.push_back("up"); });
    InputEventHandler::PointerDownStatic.Add([&](const PointerEventData&) { order.push_back("down static"); });
    InputEventHandler::PointerUpStatic.Add([&](const PointerEventData&) { order.push_back("up static"); });
    Play(relay, "0d 0m 0u");
    EXPECT_EQ(order, (std::vector<std::string>{"down", "down static", "up", "up static"}));
}

TEST_F(PlayerInputBaseTest, ARelayThatOutlivesItsInputCallsNothing) {
    RecordingInput* input = MakeInput(false);
    auto* relay = input->GetComponent<InputEventHandler>();
    // Destroys the component alone, so the object and its relay live on with the callbacks still
    // subscribed. The handle each callback captured must then test false; the check is that
    // playing the script does not crash.
    engine::DestroyImmediate(input);
    Play(relay, "0d 0m 0u");
    SUCCEED();
}

// Through the engine: touches on a full-screen interface image reach the input by its relay;
// a deactivated controller hears nothing and keeps its tracking state.
TEST_F(PlayerInputBaseTest, TouchesOnTheObjectArriveThroughTheEventSystem) {
    engine::Screen::SetSize(450, 800);
    auto* canvas = engine::GameObject::CreateWithRect("Canvas")->AddComponent<engine::Canvas>();
    auto* area = engine::GameObject::CreateWithRect("TouchArea", canvas->transform());
    // The image gets the same 450 by 800 size as the screen, so the touch points below land on it.
    static_cast<engine::RectTransform*>(area->transform())->set_sizeDelta({450.f, 800.f});
    area->AddComponent<engine::Image>();
    area->SetActive(false);
    auto* input = area->AddComponent<RecordingInput>();
    input->multiTouch = true;
    area->SetActive(true);
    world.StepFrame();

    // A frame is stepped after each injected touch, so that the event system handles it before the
    // next one arrives.
    auto touch = [&](int id, engine::TouchPhase phase, engine::Vector2 p) {
        engine::Input::InjectTouch(id, phase, p);
        world.StepFrame();
    };
    touch(0, engine::TouchPhase::Began, {100.f, 100.f});
    touch(1, engine::TouchPhase::Began, {300.f, 300.f});
    touch(0, engine::TouchPhase::Moved, {160.f, 100.f});
    touch(0, engine::TouchPhase::Ended, {160.f, 100.f});
    touch(1, engine::TouchPhase::Moved, {300.f, 360.f});
    // Five touches give four calls: finger 1 going down is silent because finger 0 is already
    // tracked.
    EXPECT_EQ(input->calls,
              (std::vector<std::string>{"selected 0", "dragged 0", "changed 0->1", "dragged 1"}));

    input->DeactivateController();
    // The disabled relay does not pass this lift on, so the call count stays at four and finger 1
    // is still the tracked one.
    touch(1, engine::TouchPhase::Ended, {300.f, 360.f});
    EXPECT_EQ(input->calls.size(), 4u);
    EXPECT_EQ(input->touchingInputID(), 1);
}

}  // namespace
