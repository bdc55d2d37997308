/*
 * Drives InGameAnalyticsProvider with simulated touches and a fake level session and compares the
 * parameters it reports, then runs the self-check classes against passing and failing methods. The
 * fixture builds a canvas with one button and initializes the provider before the test body runs,
 * so a session started in a test comes after that. The table-driven cases first act and then
 * check. The tests of the self-checks need no canvas and use the check objects directly.
 */
#include "services/analytics/in_game_analytics_provider.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/render/screen.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/pointer.h"
#include "engine/testing/test_world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "services/analytics/in_game_analytics_implementation_tests.h"
#include "services/analytics/touch_tracking_manager.h"
#include "services/testing/fake_level_session.h"

namespace {

using engine::Vector2;
using engine::testing::ExpectError;
using services::testing::FakeLevelSession;

// On the 450 by 800 screen the button's 100 by 100 square spans 175 to 275 across and 350 to 450
// vertically, so the first point is its centre and the second lies well outside.
constexpr Vector2 kOnButton{225, 400};
constexpr Vector2 kEmptySpace{20, 20};

// A canvas with a button "Panel/Verdict" in the middle, and the touch tracking the services'
// boot parent carries.
class InGameAnalyticsProviderTest : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;

    static void SetUpTestSuite() { FakeLevelSession::Install(); }
    void SetUp() override {
        engine::Screen::SetSize(450, 800);
        auto* canvas = engine::GameObject::CreateWithRect("Canvas")->AddComponent<engine::Canvas>();
        auto* panel = engine::GameObject::CreateWithRect("Panel", canvas->transform());
        auto* button = engine::GameObject::CreateWithRect("Verdict", panel->transform());
        static_cast<engine::RectTransform*>(button->transform())->set_sizeDelta({100, 100});
        button->AddComponent<engine::Image>();
        button->AddComponent<engine::Button>();
        engine::GameObject::Create("BramblecastServices")->AddComponent<TouchTrackingManager>();
        InGameAnalyticsProvider::Initialize();
        tw.StepFrame();
    }
};

// The seven cases of the bindings: what the player (or the game) did, then what is read.
struct BindingCase {
    // Doubles as the test's name suffix, so it must be unique and free of spaces.
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture; the world comes in as
    // the argument.
    void (*act)(engine::testing::TestWorld& tw);
    void (*check)();
};

class BindingCases : public InGameAnalyticsProviderTest,
                     public ::testing::WithParamInterface<BindingCase> {};

TEST_P(BindingCases, BindingsReportWhatThePlayerAndTheGameDid) {
    GetParam().act(tw);
    GetParam().check();
}

// Whole tables are compared, so an entry left out of the expected list must be missing from the
// result too.
void ExpectTracing(const AnalyticParameters& expected) {
    EXPECT_EQ(InGameAnalyticsProvider::GetGameProgressTracingParameters(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    InGameAnalyticsProvider, BindingCases,
    ::testing::Values(
        BindingCase{"BeforeAnyTouch",
                    [](engine::testing::TestWorld&) { FakeLevelSession::Start(3, "Ba"); },
                    [] {
                        // Starting level 3 does not touch the remembered index: Initialize ran
                        // before the session began and no ad opportunity followed, so it is still
                        // -1.
                        ExpectTracing({{"TriggerAction", "[NO_CLICKS_YET]"},
                                       {"LevelIndex", 3},
                                       {"PrevOppLevelIndex", -1},
                                       {"LevelTag", "Ba"}});
                    }},
        BindingCase{"AfterReleasingAButton",
                    [](engine::testing::TestWorld& tw) {
                        FakeLevelSession::Start(3, "Ba");
                        engine::testing::Tap(tw, kOnButton);
                        // The extra frame lets the lifted finger leave the touch list; the name
                        // then comes from the cache and carries the prefix.
                        tw.StepFrame();
                    },
                    [] {
                        // The press caches the button with the Down prefix and the release
                        // overwrites it with the Up one.
                        ExpectTracing({{"TriggerAction", "[CachedTrack(Up)]Panel/Verdict"},
                                       {"LevelIndex", 3},
                                       {"PrevOppLevelIndex", -1},
                                       {"LevelTag", "Ba"}});
                    }},
        BindingCase{"TouchDownOnEmptySpaceClearsTheCachedName",
                    [](engine::testing::TestWorld& tw) {
                        engine::testing::Tap(tw, kOnButton);
                        engine::testing::Press(tw, kEmptySpace);
                    },
                    [] {
                        // The resting finger pressed nothing, so it names no control either.
                        ExpectError none("NO USABLE TOUCH FOUND FOR TOUCH INDEX 0");
                        // No live control, an empty cache and no session leave only the remembered
                        // index, which is added in every case.
                        ExpectTracing({{"PrevOppLevelIndex", -1}});
                    }},
        BindingCase{
            "FingerRestingOnAButtonNamesItWithoutAPrefix",
            [](engine::testing::TestWorld& tw) { engine::testing::Press(tw, kOnButton); },
            [] {
                // The press has also cached the name with its Down prefix, but a finger still down
                // is asked before the cache.
                ExpectTracing({{"TriggerAction", "Panel/Verdict"}, {"PrevOppLevelIndex", -1}});
            }},
        BindingCase{"NoLevelSessionYet",
                    [](engine::testing::TestWorld& tw) {
                        engine::testing::Tap(tw, kOnButton);
                        tw.StepFrame();
                    },
                    [] {
                        ExpectTracing({{"TriggerAction", "[CachedTrack(Up)]Panel/Verdict"},
                                       {"PrevOppLevelIndex", -1}});
                    }},
        BindingCase{"AdOpportunityOnSevenThenLevelEight",
                    [](engine::testing::TestWorld&) {
                        FakeLevelSession::Start(7, "Ca");
                        InGameAnalyticsProvider::UpdateLastLevelIndex();
                        FakeLevelSession::Start(8, "Cb");
                    },
                    [] {
                        ExpectTracing({{"TriggerAction", "[NO_CLICKS_YET]"},
                                       {"LevelIndex", 8},
                                       {"PrevOppLevelIndex", 7},
                                       {"LevelTag", "Cb"}});
                    }},
        BindingCase{"AdditionalAnalyticsNeverCallsBack",
                    [](engine::testing::TestWorld&) { FakeLevelSession::Start(3, "Ba"); },
                    [] {
                        InGameAnalyticsImplementationTests::AdditionalAnalyticsGettingTest check;
                        std::string message;
                        bool threw = true;
                        // The binding warns and ignores its callback, so the flag in the check
                        // stays unset and the run fails without an exception.
                        EXPECT_FALSE(check.RunTest(
                            InGameAnalyticsImplementationTests::GetAdditionalAnalyticsMethod(),
                            message, threw));
                        EXPECT_FALSE(threw);
                        EXPECT_EQ(message,
                                  "Action is not Invoked! Possibly the partial method is not "
                                  "Implemented!");
                    }}),
    [](const ::testing::TestParamInfo<BindingCase>& info) { return std::string(info.param.name); });

// Handlers of one pointer event kind each, to tell the control search's order.
class ClickHandler : public engine::Behaviour, public engine::IPointerClickHandler {
    ENGINE_COMPONENT(ClickHandler)
public:
    // FindControlName only looks for the interface and never calls it, so an empty body will do.
    void OnPointerClick(engine::PointerEventData&) override {}
};
class DownHandler : public engine::Behaviour, public engine::IPointerDownHandler {
    ENGINE_COMPONENT(DownHandler)
public:
    void OnPointerDown(engine::PointerEventData&) override {}
};
class UpHandler : public engine::Behaviour, public engine::IPointerUpHandler {
    ENGINE_COMPONENT(UpHandler)
public:
    void OnPointerUp(engine::PointerEventData&) override {}
};

// Each step puts a kind of higher rank one level further up, so the answer moves from Leaf to
// Lower, Upper and Top although the lower handlers stay in place. Ranking by distance alone would
// keep answering Leaf.
TEST_F(InGameAnalyticsProviderTest, ControlIsTheNearestButtonThenClickPressAndReleaseHandlers) {
    auto* top = engine::GameObject::Create("Top");
    auto* upper = engine::GameObject::Create("Upper", top->transform());
    auto* lower = engine::GameObject::Create("Lower", upper->transform());
    auto* leaf = engine::GameObject::Create("Leaf", lower->transform());
    leaf->AddComponent<UpHandler>();
    EXPECT_EQ(InGameAnalyticsProvider::FindControlName(leaf), "Lower/Leaf");
    lower->AddComponent<DownHandler>();
    EXPECT_EQ(InGameAnalyticsProvider::FindControlName(leaf), "Upper/Lower");
    upper->AddComponent<ClickHandler>();
    EXPECT_EQ(InGameAnalyticsProvider::FindControlName(leaf), "Top/Upper");
    top->AddComponent<engine::Button>();
    EXPECT_EQ(InGameAnalyticsProvider::FindControlName(leaf), "Top");
    EXPECT_EQ(InGameAnalyticsProvider::FindControlName(engine::GameObject::Create("Bare")), "");
}

// The walk starts at index 1, where the finger on empty space pressed nothing: the error is logged
// and the walk goes on to index 0, which is on the button. Starting at 0 would never log the
// error.
TEST_F(InGameAnalyticsProviderTest, EventTimeWalkGoesFromTheLastFingerDown) {
    engine::testing::Press(tw, kOnButton, 0);
    engine::testing::Press(tw, kEmptySpace, 1);
    ExpectError skipped("NO USABLE TOUCH FOUND FOR TOUCH INDEX 1");
    EXPECT_EQ(*InGameAnalyticsProvider::GetGameProgressTracingParameters().Find("TriggerAction"),
              AnalyticValue("Panel/Verdict"));
}

// PressedTarget leaves the raycast results out, so the drag to empty space does not change which
// control the touch-up names.
TEST_F(InGameAnalyticsProviderTest, TouchDownOnAButtonCachesItAndALiftElsewhereKeepsIt) {
    engine::testing::Press(tw, kOnButton);
    engine::testing::DragTo(tw, kEmptySpace);
    engine::testing::Release(tw);
    tw.StepFrame();
    // The lift released the button it pressed, wherever the finger went.
    EXPECT_EQ(*InGameAnalyticsProvider::GetGameProgressTracingParameters().Find("TriggerAction"),
              AnalyticValue("[CachedTrack(Up)]Panel/Verdict"));

    // Each touch-down reports the number of touches at that moment, 1 for the first finger and 2
    // for the second, which adds up to 3.
    int downs = 0;
    TouchTrackingManager::TouchDownTracked().Add([&](int count) { downs += count; });
    engine::testing::Press(tw, kOnButton, 0);
    engine::testing::Press(tw, kEmptySpace, 1);
    EXPECT_EQ(downs, 1 + 2);
}

// Both bindings run twice, first without a session, when they return without calling back, and
// then with one. That shows the check can fail as well as pass.
TEST(InGameAnalyticsSelfChecks, BindingChecksPassOnlyWhenTheBindingCallsBack) {
    engine::testing::TestWorld tw;
    FakeLevelSession::Install();
    using Tests = InGameAnalyticsImplementationTests;
    struct Row {
        CustomTestMethodAttribute* check;
        TestMethod method;
    };
    Tests::LevelIndexGettingTest index;
    Tests::LevelTagGettingTest tag;
    for (const Row& row : {Row{&index, Tests::GetCurrentLevelIndexMethod()},
                           Row{&tag, Tests::GetCurrentLevelTagMethod()}}) {
        std::string message;
        bool threw = true;
        FakeLevelSession::present = false;
        EXPECT_FALSE(row.check->RunTest(row.method, message, threw)) << row.method.name;
        EXPECT_EQ(message, Tests::kNotInvoked);
        FakeLevelSession::Start(2, "Bc");
        message.clear();
        EXPECT_TRUE(row.check->RunTest(row.method, message, threw)) << row.method.name;
        EXPECT_FALSE(threw);
    }
    // A method that is not a binding of the check's kind is reported, not thrown.
    std::string message;
    bool threw = false;
    // The index check passes a callback taking an int to the binding that wants one taking a
    // string; the wrapper throws invalid_argument and RunTest turns that into threw and a prefixed
    // message.
    EXPECT_FALSE(index.RunTest(Tests::GetCurrentLevelTagMethod(), message, threw));
    EXPECT_TRUE(threw);
    EXPECT_EQ(message.rfind("[ThrewException]", 0), 0u) << message;
}

// A result passes by identity, not by value: a copy of kept counts as the same object, while a
// second value made from an equal string does not.
TEST(InGameAnalyticsSelfChecks, InputOutputCheckWantsTheVeryExpectedObject) {
    TestValue kept = TestValue::Of(std::string("kept"));
    // Reading args[0] needs at least one argument; an empty input still supplies one, an empty
    // value.
    TestMethod echo{"Echo", [](const TestValue&, const TestValueList& args) { return args[0]; }};
    // The return type is spelled out because a body that only throws would be deduced as void.
    TestMethod throws{"Throws", [](const TestValue&, const TestValueList&) -> TestValue {
                          throw std::runtime_error("inner reason");
                      }};
    struct Row {
        const char* name;
        TestValue input;
        TestValue expected;
        const TestMethod* method;
        bool passes;
        bool threw;
        std::string message;
    };
    const Row rows[] = {
        {"same object", TestValue::Of(TestValueList{kept}), kept, &echo, true, false, "Successful"},
        {"equal but apart", TestValue::Of(TestValueList{kept}), TestValue::Of(std::string("kept")),
         &echo, false, false, "Failed"},
        {"empty input is the one argument", TestValue{}, TestValue{}, &echo, true, false,
         "Successful"},
        {"a single value is not an argument list", kept, kept, &echo, false, true,
         "[ThrewException]Input is neither a list of values nor empty"},
        {"the method's own error is reported", TestValue{}, TestValue{}, &throws, false, true,
         "[ThrewException]inner reason"},
    };
    for (const Row& row : rows) {
        InputOutputTestAttribute check;
        check.Input = row.input;
        check.ExpectedOutput = row.expected;
        std::string message;
        // Starts as the opposite of the expected flag, so a row passes only if RunTest really
        // writes it.
        bool threw = !row.threw;
        EXPECT_EQ(check.RunTest(*row.method, message, threw), row.passes) << row.name;
        EXPECT_EQ(threw, row.threw) << row.name;
        EXPECT_EQ(message, row.message) << row.name;
    }
}

}  // namespace
