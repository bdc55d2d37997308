/*
 * Checks the overlay plane's measurements, the drifting element, the overlay that owns it and the
 * elements pinned by anchor. The fixture builds a camera and a parent with known numbers and
 * initializes the handler, so expected positions can be worked out by hand. Random draws are
 * scripted and time moves only when a test steps the world.
 */
#include <gtest/gtest.h>

#include "core/testing/scripted_random.h"
#include "core/ui/overlays/floating3d_item_overlay_ui.h"
#include "core/ui/overlays/floating3d_item_overlay_ui_element.h"
#include "core/ui/overlays/floating3d_item_overlay_uis_handler.h"
#include "core/ui/overlays/rect3d_overlay_ui.h"
#include "core/ui/overlays/rect3d_overlay_ui_element.h"
#include "core/ui/testing/ui_test_kit.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/testing/test_world.h"

namespace {

using UI::Overlays::Floating3DItemOverlayUIElement;
using UI::Overlays::Floating3DItemOverlayUIsHandler;
using UI::Testing::Author;
using Edges = Floating3DItemOverlayUIElement::Edges;

// Counts the two callbacks the base class leaves pure virtual, so tests can see taps and border
// hits.
class Bubble : public Floating3DItemOverlayUIElement {
public:
    int taps = 0;
    int borderHits = 0;

protected:
    void OnTappedOnTheItem() override { ++taps; }
    void OnHitToBorder() override { ++borderHits; }
};

// Empty hooks leave the placement done in OnBeforeOpen as the only effect to test.
class TestRectOverlay : public UI::Overlays::Rect3DOverlayUI {
protected:
    void OnAfterOpen(const std::any&) override {}
    void OnBeforeClose() override {}
    void OnAfterClose() override {}
};

// An orthographic overlay camera at the origin seeing 5 units up and down; the overlays' plane
// 10 units in front of it. On the 450 x 800 screen the rectangle is 2.8125 wide each side.
class Floating3DTest : public ::testing::Test {
protected:
    engine::testing::TestWorld tw;
    core::testing::ScriptedRandom& random = core::testing::InstallScriptedRandom();
    engine::GameObject* parent = nullptr;
    Floating3DItemOverlayUIsHandler* handler = nullptr;
    engine::Camera* camera = nullptr;

    void SetUp() override {
        // The size must be set before Initialize, which stores 450 as the starting width and
        // measures the corners.
        engine::Screen::SetSize(450, 800);
        camera = tw.MakeWith<engine::Camera>("OverlayCamera");
        camera->orthographic = true;
        camera->orthographicSize = 5.f;
        parent = tw.Make("Floating3DItemOverlayUIsHandlerParent");
        parent->transform()->set_position({0, 0, 10});
        handler = parent->AddComponent<Floating3DItemOverlayUIsHandler>();
        // Authoring goes by the names given in Reflect, so renaming a field there breaks these
        // lines.
        Author(handler, {{"_camera", "camera"}, {"_overlaysParent", "parent"}},
               {{"camera", camera}, {"parent", parent}});
        handler->Initialize();
    }

    Bubble* MakeBubble(bool bounce, float speed = 1.f) {
        auto* go = tw.Make("Bubble", parent);
        // Kept inactive while the components are added and authored; StartFloating or the test
        // itself activates it.
        go->SetActive(false);
        auto* bubble = go->AddComponent<Bubble>();
        auto* collider = go->AddComponent<engine::SphereCollider>();
        // Bounds 0.5 wide give a margin of 0.25 to each border.
        collider->set_radius(0.25f);
        Author(bubble, {{"_speed", speed}, {"_onlyBounceFromEdges", bounce}, {"_collider", "c"}},
               {{"c", collider}});
        return bubble;
    }
};

TEST_F(Floating3DTest, HandlerMeasuresThePlaneCorners) {
    // The corners come out of camera maths, so they are compared with a small tolerance.
    auto near = [](engine::Vector3 a, engine::Vector3 b) {
        return glm::length(a - b) < 1e-4f;
    };
    EXPECT_TRUE(near(Floating3DItemOverlayUIsHandler::ViewportTopLeft, {-2.8125f, 5.f, 10.f}));
    EXPECT_TRUE(near(Floating3DItemOverlayUIsHandler::ViewportBottomRight, {2.8125f, -5.f, 10.f}));
    EXPECT_TRUE(near(Floating3DItemOverlayUIsHandler::ViewportHalfBottomRight, {2.8125f, 0.f, 10.f}));
    EXPECT_FLOAT_EQ(Floating3DItemOverlayUIsHandler::CurrentResolutionRatio, 1.f);

    // The ratio follows what frames are drawn at: the optimiser's lowered resolution, and the
    // window's size once it changes.
    engine::Screen::SetRenderResolution(225, 400);
    Floating3DItemOverlayUIsHandler::UpdateBorders();
    // 225 drawn pixels against the starting 450.
    EXPECT_FLOAT_EQ(Floating3DItemOverlayUIsHandler::CurrentResolutionRatio, 0.5f);
    engine::Screen::SetSize(900, 1600);
    Floating3DItemOverlayUIsHandler::UpdateBorders();
    // 900 / 450: still measured from the width at Initialize, not from the 225 of the previous
    // call.
    EXPECT_FLOAT_EQ(Floating3DItemOverlayUIsHandler::CurrentResolutionRatio, 2.f);

    Floating3DItemOverlayUIsHandler::SetActiveCurrentFloatingObject(false);
    EXPECT_FALSE(parent->activeSelf());
}

TEST_F(Floating3DTest, BouncingNeverAimsAtTheLastEdgeAndHitsTheBorderAfterEveryLeg) {
    auto* bubble = MakeBubble(true, 100.f);
    // The margin comes from the live collider's bounds.
    bubble->gameObject()->SetActive(true);
    // Each pick draws the edge, then the coordinate along it. The draws below aim at the bottom
    // twice (turned to the right), then at the top twice (turned to the left).
    random.values = {0.0005f, 0.5f, 0.0005f, 0.5f, 0.0015f, 0.5f, 0.0015f, 0.5f};
    std::vector<Edges> edges;
    // 0.0005 gives 0 and 0, the bottom; 0.0015 gives 0 and 1, the top. Each repeat turns to the
    // neighbouring edge, and each 0.5 is used up by the coordinate.
    for (int i = 0; i < 4; ++i) {
        bubble->GetRandomPointOnEdgesOfRectangle();
        edges.push_back(*bubble->LastContactEdge());
    }
    EXPECT_EQ(edges, (std::vector<Edges>{Edges::Bottom, Edges::Right, Edges::Top, Edges::Left}));

    // 0.0115 gives 1 and 11, both odd, which means Left.
    random.values = {0.0115f, 0.5f};
    const engine::Vector3 p = bubble->GetRandomPointOnEdgesOfRectangle();
    // Left is the edge reached last, so the pick turns to the top, 0.25 inside the border.
    EXPECT_EQ(*bubble->LastContactEdge(), Edges::Top);
    // The top is at 5, less the margin of 0.25. The draw of 0.5 falls midway between -2.5625 and
    // 2.5625, hence x 0.
    EXPECT_NEAR(p.y, 4.75f, 1e-4f);
    EXPECT_NEAR(p.x, 0.f, 1e-4f);
    EXPECT_FLOAT_EQ(p.z, 10.f);

    // At speed 100 even the rectangle's diagonal, about 11.5 units, takes only about 0.115
    // seconds, so several legs fit into the frames stepped here.
    bubble->StartFloating();
    tw.StepFrames(30);
    EXPECT_GE(bubble->borderHits, 3);
}

TEST_F(Floating3DTest, ALegOfThreeUnitsAtOneAndAHalfLastsTwoSecondsAtTimeScaleZero) {
    auto* bubble = MakeBubble(false, 1.5f);
    bubble->gameObject()->SetActive(true);
    bubble->transform()->set_position({0, 0, 10});
    int done = 0;
    // A leg that followed the time scale would never move from here on.
    engine::Time::set_timeScale(0.f);
    bubble->FloatToPosition({3, 0, 10}, engine::Ease::Linear, std::nullopt, [&] { ++done; });
    tw.StepSeconds(1.0);
    // Halfway through the two seconds; the tolerance allows for frame steps.
    EXPECT_NEAR(bubble->transform()->position().x, 1.5f, 0.05f);
    tw.StepSeconds(0.95);
    // 1.95 seconds have passed, just short of the end; the next step brings it to 2.05.
    EXPECT_EQ(done, 0);
    tw.StepSeconds(0.1);
    EXPECT_EQ(done, 1);
    // The finished leg lands on the target itself, with no remainder from the last frame.
    EXPECT_FLOAT_EQ(bubble->transform()->position().x, 3.f);
}

TEST_F(Floating3DTest, WanderingStaysInsideTheRectangle) {
    auto* bubble = MakeBubble(false, 50.f);
    bubble->StartFloating();
    // Checked on every frame, not just at the targets: a straight line between two points of a
    // rectangle cannot leave it.
    for (int i = 0; i < 120; ++i) {
        tw.StepFrame();
        const engine::Vector3 p = bubble->transform()->position();
        ASSERT_LE(std::abs(p.x), 2.8125f + 1e-3f);
        ASSERT_LE(std::abs(p.y), 5.f + 1e-3f);
    }
    // Border hits are reported only when the element bounces from edges.
    EXPECT_EQ(bubble->borderHits, 0);
}

TEST_F(Floating3DTest, UpdateFloatingRestartsOnlyADriftStillUnderWay) {
    auto* bubble = MakeBubble(false);
    bubble->StartFloating();
    tw.StepFrames(5);
    bubble->StopFloating();
    const engine::Vector3 stoppedAt = bubble->transform()->position();
    // StopFloating cancelled the leg, so there is no active tween and the call returns early.
    bubble->UpdateFloating();
    tw.StepFrames(10);
    EXPECT_EQ(bubble->transform()->position(), stoppedAt);

    bubble->StartFloating();
    // This time a leg is active, so it is cancelled and a new drift begins.
    bubble->UpdateFloating();
    tw.StepFrames(10);
    EXPECT_NE(bubble->transform()->position(), stoppedAt);
}

TEST_F(Floating3DTest, TheOverlayFloatsItsElementWhileOpen) {
    auto* bubble = MakeBubble(false, 2.f);
    auto* overlayObject = tw.Make("MoneyBubbleOverlay", parent);
    // Inactive until Open, with the bubble moved beneath it.
    overlayObject->SetActive(false);
    bubble->transform()->SetParent(overlayObject->transform(), false);
    bubble->transform()->set_localPosition({1, 1, 0});
    bubble->gameObject()->SetActive(true);
    auto* overlay = overlayObject->AddComponent<UI::Overlays::Floating3DItemOverlayUI>();
    Author(overlay, {{"Floating3DItemOverlayUiElement", "bubble"}}, {{"bubble", bubble}});

    // The test never calls StartFloating itself; opening the overlay has to do it.
    overlay->Open();
    EXPECT_TRUE(bubble->gameObject()->activeSelf());
    EXPECT_TRUE(bubble->CurrentLeg()->HasActiveTween());
    tw.StepFrames(3);
    EXPECT_NE(bubble->transform()->localPosition(), engine::Vector3(0, 0, 0));
    // Closing must do both: hide the element and end its leg.
    overlay->Close();
    EXPECT_FALSE(bubble->gameObject()->activeSelf());
    EXPECT_FALSE(bubble->CurrentLeg()->HasActiveTween());

    engine::PointerEventData tap;
    // The handler is called directly and passes the tap on without looking at the drift, so it
    // counts even after closing.
    bubble->OnPointerDown(tap);
    EXPECT_EQ(bubble->taps, 1);
}

TEST_F(Floating3DTest, AnchoredElementsSitByAnchorAndPivot) {
    auto* overlayObject = tw.Make("KeySlots", parent);
    overlayObject->SetActive(false);
    auto* overlay = overlayObject->AddComponent<TestRectOverlay>();
    using UI::Overlays::Rect3DOverlayUIElements::Rect3DOverlayUIElement;
    // Anchor is a fraction of the visible rectangle and pivot a fraction of the element, both from
    // the bottom left; expected is the element's centre.
    struct Case {
        engine::Vector2 anchor, pivot;
        engine::Vector3 expected;
    };
    const std::vector<Case> cases = {
        // Top-left corner of a 1 x 0.5 rectangle on the top-left corner, moved by (0.2, -0.1).
        {{0, 1}, {0, 1}, {-2.8125f + 0.5f + 0.2f, 5.f - 0.25f - 0.1f, 3.f}},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.2f, -0.1f, 3.f}},
        {{1, 0}, {1, 0}, {2.8125f - 0.5f + 0.2f, -5.f + 0.25f - 0.1f, 3.f}},
    };
    std::vector<Rect3DOverlayUIElement*> elements;
    for (auto& c : cases) {
        auto* e = tw.Make("Slot", overlayObject)->AddComponent<Rect3DOverlayUIElement>();
        // The x and y of 9 must be overwritten, while the z of 3 must survive the placement.
        e->transform()->set_position({9, 9, 3});
        // _rect holds the offset from the anchor, then the width and height.
        Author(e, {{"_rect", {0.2f, -0.1f, 1.f, 0.5f}},
                   {"Anchor", {c.anchor.x, c.anchor.y}},
                   {"Pivot", {c.pivot.x, c.pivot.y}}});
        elements.push_back(e);
    }
    // Opening runs OnBeforeOpen, which places the slots. The first lands at x -2.1125 and y 4.65.
    overlay->Open();
    for (size_t i = 0; i < cases.size(); ++i) {
        const engine::Vector3 p = elements[i]->transform()->position();
        EXPECT_NEAR(p.x, cases[i].expected.x, 1e-4f) << i;
        EXPECT_NEAR(p.y, cases[i].expected.y, 1e-4f) << i;
        EXPECT_FLOAT_EQ(p.z, 3.f) << i;
    }
    EXPECT_EQ(elements[0]->DefaultSize(), engine::Vector2(1.f, 0.5f));
}

}  // namespace
