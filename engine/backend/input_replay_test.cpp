/*
 * Checks the script parser, the wildcard matcher and the replay of events into a test world. The
 * parser and matcher tests work on plain strings. The replay tests share a fixture that parses a
 * script and steps the world, injecting before each frame, and then look at what reached buttons,
 * touches, application callbacks or the log. The last test compares a computed tap position with
 * the camera's own projection.
 */
#include "engine/backend/input_replay.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/testing/test_world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace engine {
namespace {

using Kind = InputScriptEvent::Kind;

TEST(InputScriptTest, ParsesEventsInTimeOrder) {
    std::string error;
    auto events = ParseInputScript(
        "# a level\n"
        "at 1.5 up 10 20\n"
        "\n"
        "at 0.5 down 10 20   # finger 0\n"
        "at 0.75 drag 30.5 40 2\n"
        "at 2 tap Canvas/Panel/Play*\n",
        error);
    ASSERT_TRUE(events) << error;
    ASSERT_EQ(events->size(), 4u);
    const auto& e = *events;
    EXPECT_EQ(e[0].kind, Kind::Down);
    EXPECT_DOUBLE_EQ(e[0].at, 0.5);
    EXPECT_EQ(e[0].finger, 0);
    EXPECT_EQ(e[1].kind, Kind::Drag);
    EXPECT_EQ(e[1].position, Vector2(30.5f, 40));
    EXPECT_EQ(e[1].finger, 2);
    EXPECT_EQ(e[2].kind, Kind::Up);
    EXPECT_EQ(e[2].line, 2);
    EXPECT_EQ(e[3].kind, Kind::Tap);
    EXPECT_EQ(e[3].target, "Canvas/Panel/Play*");
}

TEST(InputScriptTest, BadLinesAreNamed) {
    const std::pair<const char*, const char*> cases[] = {
        {"at 1 down 10", "line 1: down needs <x> <y>"},
        {"\nat 1 hover 1 2", "line 2: unknown event 'hover'"},
        {"down 1 2", "line 1: expected"},
        {"at -1 down 1 2", "line 1: expected"},
        {"at 1 up 1 2 -3", "line 1: bad finger id '-3'"},
        {"at 1 up 1 2 3 4", "line 1: unexpected '4'"},
        {"at 1 tap", "line 1: tap needs an object name or path"},
        {"at 1 pause now", "line 1: unexpected 'now'"},
        {"at 1 link", "line 1: link needs a link"},
        {"at 1 link bramble://a?b,c d", "line 1: unexpected 'd'"},
    };
    for (auto [script, message] : cases) {
        std::string error;
        EXPECT_FALSE(ParseInputScript(script, error)) << script;
        EXPECT_NE(error.find(message), std::string::npos) << script << " -> " << error;
    }
}

TEST(InputScriptTest, Wildcards) {
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"Play", "Play", true},
        {"Play", "PlayButton", false},
        {"Play*", "PlayButton", true},
        {"*Button", "PlayButton", true},
        {"Canvas/*/Play", "Canvas/Panel/Play", true},
        {"*", "", true},
        {"a*b*c", "aXbYc", true},
        {"a*b*c", "aXbY", false},
        {"", "x", false},
    };
    for (auto [pattern, text, expected] : cases)
        EXPECT_EQ(WildcardMatch(pattern, text), expected) << pattern << " vs " << text;
}

class InputReplayTest : public ::testing::Test {
protected:
    testing::TestWorld tw;

    // Steps like the app does: inject what is due, then run the frame.
    void Run(InputReplay& replay, double seconds) {
        double end = tw.world().time().unscaledTime + seconds;
        // The small margin prevents an extra frame when rounding leaves the clock just short of
        // `end`.
        while (tw.world().time().unscaledTime < end - 1e-9) {
            // Inject gets the time at which the coming frame starts. Stepping first would deliver
            // the events one frame late.
            replay.Inject(tw.world(), tw.world().time().unscaledTime);
            tw.StepFrame();
        }
    }
    static InputReplay Script(const char* text) {
        std::string error;
        auto events = ParseInputScript(text, error);
        // ASSERT_TRUE returns without a value and so can't be used in a function that returns a
        // replay. A bad script is reported here and the test goes on with an empty replay.
        EXPECT_TRUE(events) << error;
        return InputReplay(events ? *events : std::vector<InputScriptEvent>{});
    }
};

TEST_F(InputReplayTest, TapClicksTheFirstActiveMatchingButton) {
    GameObject* canvasGo = GameObject::CreateWithRect("Canvas");
    canvasGo->AddComponent<Canvas>();
    int hidden = 0, shown = 0;
    auto makeButton = [&](const char* name, Vector2 at, int& clicks) {
        GameObject* go = GameObject::CreateWithRect(name, canvasGo->transform());
        static_cast<RectTransform*>(go->transform())->set_anchoredPosition(at);
        go->AddComponent<Image>();
        // `clicks` refers to `hidden` or `shown` in the test body, so the listener may keep
        // counting after makeButton has returned.
        go->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
        return go;
    };
    // This button is created first and its path also matches Canvas/Play*. `hidden` staying at 0
    // therefore shows that the search passes over inactive objects and goes on to PlayButtonBig.
    makeButton("PlayButton", {0, 200}, hidden)->SetActive(false);
    makeButton("PlayButtonBig", {0, -200}, shown);

    InputReplay replay = Script("at 0.1 tap Canvas/Play*\nat 0.3 tap NoSuchThing\n");
    Run(replay, 0.5);
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(replay.finished());
    EXPECT_TRUE(tw.log().Contains("no active object matches 'NoSuchThing'"));
}

TEST_F(InputReplayTest, PointerEventsArriveOnTheirFrames) {
    InputReplay replay =
        Script("at 0.1 down 100 200 1\nat 0.2 drag 110 210 1\nat 0.3 up 110 210 1\n");
    std::vector<std::pair<TouchPhase, Vector2>> seen;
    // Steps by hand instead of through Run, because the touches have to be read after each single
    // frame. The frames must cover more than 0.3 s for the up event to be seen.
    for (int frame = 0; frame < 30; ++frame) {
        replay.Inject(tw.world(), tw.world().time().unscaledTime);
        tw.StepFrame();
        for (const Touch& t : Input::touches())
            if (t.fingerId == 1 && t.phase != TouchPhase::Stationary)
                seen.push_back({t.phase, t.position});
    }
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].first, TouchPhase::Began);
    EXPECT_EQ(seen[0].second, Vector2(100, 200));
    EXPECT_EQ(seen[1].first, TouchPhase::Moved);
    EXPECT_EQ(seen[2].first, TouchPhase::Ended);
}

TEST_F(InputReplayTest, PauseAndResumeSendTheApplicationAwayAndBackOnTheirFrames) {
    // Resume is written first but due later, so this relies on the parser's sorting too. The first
    // Run ends at about 0.3, between the two events, and the second passes 0.5. That second Run
    // can finish only if unscaled time keeps advancing while the application is paused.
    InputReplay replay = Script("at 0.5 resume\nat 0.2 pause\n");
    std::vector<bool> changes;
    Application::PauseChanged.Add([&](bool paused) { changes.push_back(paused); });
    Run(replay, 0.3);
    EXPECT_TRUE(Application::isPaused());
    Run(replay, 0.3);
    EXPECT_FALSE(Application::isPaused());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(InputReplayTest, ALinkReachesTheRunningApplicationOnItsFrame) {
    // Braces, commas and the question mark must arrive unchanged, while the blank and the comment
    // behind the link are cut off.
    InputReplay replay = Script("at 0.2 link bramble://x?{a},{b}/c,d # the query\n");
    std::vector<std::string> links;
    Application::DeepLinkActivated.Add([&](const std::string& url) { links.push_back(url); });
    // Stops before 0.2 to show that the link isn't delivered early; the next Run takes the clock
    // past it.
    Run(replay, 0.1);
    EXPECT_TRUE(links.empty());
    EXPECT_EQ(Application::absoluteURL(), "");
    Run(replay, 0.2);
    EXPECT_EQ(links, (std::vector<std::string>{"bramble://x?{a},{b}/c,d"}));
    EXPECT_EQ(Application::absoluteURL(), "bramble://x?{a},{b}/c,d");
}

TEST_F(InputReplayTest, ScreenPositionOfA3DObjectIsWhereTheMainCameraSeesIt) {
    Camera* cam = tw.MakeWith<Camera>("Main Camera");
    cam->gameObject()->set_tag("MainCamera");
    GameObject* box = tw.Make("Box");
    box->transform()->set_position({1, 2, 10});
    // The leading '/' is dropped by the search, so this matches the root object Box.
    auto at = ScreenPositionOf(FindByNameOrPath(tw.world(), "/Box"));
    ASSERT_TRUE(at);
    Vector3 expected = cam->WorldToScreenPoint({1, 2, 10});
    // Exact equality holds because both sides come from the same camera projecting the same point.
    EXPECT_EQ(*at, Vector2(expected.x, expected.y));
}

}  // namespace
}  // namespace engine
