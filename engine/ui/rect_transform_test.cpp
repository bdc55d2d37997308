/*
 * Checks rectangle layout against numbers worked out by hand. The fixture builds one parent, and
 * the tests hang fresh children on it, change their anchors, sizes, positions or parents, and
 * compare the resulting corners and positions. The parent's pivot is its bottom-left corner and
 * sits at the world origin, so for its direct children local and world positions agree and the
 * expected values can be read as distances from that corner.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/testing/test_world.h"

namespace engine {
namespace {

// Compares each axis with a small tolerance, as the layout runs in floats; `what` names the
// failing case.
void ExpectNear(Vector2 a, Vector2 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
}

class RectTransformTest : public ::testing::Test {
protected:
    testing::TestWorld tw;
    RectTransform* parent = nullptr;
    void SetUp() override {
        // A 400 x 200 parent with its pivot at the bottom-left: its rect spans (0,0)-(400,200).
        parent = static_cast<RectTransform*>(GameObject::CreateWithRect("Parent")->transform());
        // The parent is a root with no root size given, so its anchors add nothing: its size is
        // sizeDelta alone and its pivot stays at the origin.
        parent->set_pivot({0, 0});
        parent->set_sizeDelta({400, 200});
    }
    // A new child has the default centre anchors and pivot and a size of 100 x 100, so its pivot
    // starts at (200, 100).
    RectTransform* Child() {
        return static_cast<RectTransform*>(GameObject::CreateWithRect("Child", parent)->transform());
    }
};

// One row of inputs and the expected results. The rows are filled by position, so the order of the
// fields matters.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect rect;  // local, relative to the pivot
    Vector2 localPosition;  // in the parent's space (origin at the parent's bottom-left here)
};

// The top strip row, for example: width 400 * (1 - 0) + 0 = 400 and height 0 + 30 = 30. Pivot
// (0.5, 1) puts the rectangle's corner at (-200, -30), and the anchor point is the middle of the
// top edge, (200, 200).
TEST_F(RectTransformTest, LayoutForAnchorAndPivotCases) {
    const LayoutCase cases[] = {
        {"centred point", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 50}, {0, 0},
         {-50, -25, 100, 50}, {200, 100}},
        {"point, offset", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 50}, {10, -20},
         {-50, -25, 100, 50}, {210, 80}},
        {"bottom-left point, pivot bottom-left", {0, 0}, {0, 0}, {0, 0}, {30, 40}, {5, 6},
         {0, 0, 30, 40}, {5, 6}},
        {"top-right point, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {30, 40}, {-5, -6},
         {-30, -40, 30, 40}, {395, 194}},
        {"stretch both, no delta", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0},
         {-200, -100, 400, 200}, {200, 100}},
        {"stretch both, inset 10", {0, 0}, {1, 1}, {.5f, .5f}, {-20, -20}, {0, 0},
         {-190, -90, 380, 180}, {200, 100}},
        {"stretch both, pivot bottom-left", {0, 0}, {1, 1}, {0, 0}, {-20, -20}, {10, 10},
         {0, 0, 380, 180}, {10, 10}},
        {"stretch width, top strip", {0, 1}, {1, 1}, {.5f, 1}, {0, 30}, {0, 0},
         {-200, -30, 400, 30}, {200, 200}},
        {"stretch height at x quarter", {.25f, 0}, {.25f, 1}, {0, .5f}, {50, 0}, {0, 0},
         {0, -100, 50, 200}, {100, 100}},
        {"partial anchors", {.25f, .25f}, {.75f, .5f}, {.5f, .5f}, {0, 0}, {0, 0},
         {-100, -25, 200, 50}, {200, 75}},
    };
    for (const auto& c : cases) {
        RectTransform* rt = Child();
        // Each setter lays out at once, so the child passes through in-between placements; only
        // the state after the last one is checked.
        rt->set_anchorMin(c.anchorMin);
        rt->set_anchorMax(c.anchorMax);
        rt->set_pivot(c.pivot);
        rt->set_sizeDelta(c.sizeDelta);
        rt->set_anchoredPosition(c.anchoredPosition);
        Rect r = rt->rect();
        EXPECT_NEAR(r.x, c.rect.x, 1e-4f) << c.name;
        EXPECT_NEAR(r.y, c.rect.y, 1e-4f) << c.name;
        EXPECT_NEAR(r.width, c.rect.width, 1e-4f) << c.name;
        EXPECT_NEAR(r.height, c.rect.height, 1e-4f) << c.name;
        ExpectNear({rt->localPosition().x, rt->localPosition().y}, c.localPosition, c.name);
        // World corners: the parent sits at the origin unscaled, so they are the rect moved.
        auto w = rt->GetWorldCorners();
        // Corners run bottom-left, top-left, top-right, bottom-right, so 0 and 2 are the
        // rectangle's minimum and maximum.
        ExpectNear({w[0].x, w[0].y}, c.localPosition + r.min(), c.name);
        ExpectNear({w[2].x, w[2].y}, c.localPosition + r.max(), c.name);
        ExpectNear({w[1].x, w[1].y}, c.localPosition + Vector2(r.xMin(), r.yMax()), c.name);
    }
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsSize) {
    RectTransform* rt = Child();
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({1, 1});
    rt->set_sizeDelta({0, 0});
    auto* grand = static_cast<RectTransform*>(
        GameObject::CreateWithRect("Grandchild", rt)->transform());
    grand->set_anchorMin({1, 1});
    grand->set_anchorMax({1, 1});
    grand->set_sizeDelta({10, 10});

    // rect() would report the new size even without a layout, as it is computed on demand. The
    // grandchild's position is stored, so it shows that the layout went down two levels.
    parent->set_sizeDelta({800, 600});
    EXPECT_EQ(rt->rect().size(), Vector2(800, 600));
    // The grandchild stays pinned to the top-right corner.
    ExpectNear({grand->position().x, grand->position().y}, {800, 600}, "grandchild");
}

TEST_F(RectTransformTest, OffsetsMoveOneCornerAndKeepTheOther) {
    RectTransform* rt = Child();
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({1, 1});
    rt->set_sizeDelta({0, 0});
    // The first call leaves sizeDelta (-10, -20) and position (5, 10); the second makes them (-40,
    // -60) and (-10, -10). The rectangle is then 360 x 140 around (190, 90).
    rt->set_offsetMin({10, 20});
    rt->set_offsetMax({-30, -40});
    auto w = rt->GetWorldCorners();
    ExpectNear({w[0].x, w[0].y}, {10, 20}, "lower-left");
    // The parent's upper-right corner plus the offset: 400 - 30 and 200 - 40.
    ExpectNear({w[2].x, w[2].y}, {370, 160}, "upper-right");
    ExpectNear(rt->offsetMin(), {10, 20}, "offsetMin");
    ExpectNear(rt->offsetMax(), {-30, -40}, "offsetMax");
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsAndEdgeInsets) {
    RectTransform* rt = Child();
    rt->set_anchorMin({0, 0});
    rt->set_anchorMax({1, 0.5f});
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 40);
    EXPECT_EQ(rt->rect().size(), Vector2(100, 40));
    // The anchors span 400 x 100 of the parent, so the deltas are 100 - 400 and 40 - 100.
    EXPECT_EQ(rt->sizeDelta(), Vector2(-300, -60));

    RectTransform* top = Child();
    // Each call changes one axis only, so the second leaves the vertical placement from the first
    // as it was.
    top->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 30);
    top->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 5, 50);
    auto w = top->GetWorldCorners();
    // The top is 200 - 10 = 190 and the left 5; size 50 x 30 then puts the opposite corner at (55,
    // 160).
    ExpectNear({w[1].x, w[1].y}, {5, 190}, "top-left corner");
    ExpectNear({w[3].x, w[3].y}, {55, 160}, "bottom-right corner");
}

TEST_F(RectTransformTest, ReparentingKeepsWorldPlacementOrLayout) {
    auto* other = static_cast<RectTransform*>(GameObject::CreateWithRect("Other")->transform());
    other->set_sizeDelta({100, 100});
    other->set_anchoredPosition({1000, 0});

    RectTransform* kept = Child();
    kept->set_anchoredPosition({20, 30});
    Vector3 before = kept->position();
    // The child stands at (220, 130) and must stay there, so its anchored position becomes (-780,
    // 130) from the new parent's centre at (1000, 0).
    kept->SetParent(other, true);
    EXPECT_NEAR(kept->position().x, before.x, 1e-4f);
    EXPECT_NEAR(kept->position().y, before.y, 1e-4f);
    // Its anchored position now measures from the new parent's anchor point.
    ExpectNear(kept->anchoredPosition(), {before.x - 1000, before.y}, "kept anchoredPosition");

    RectTransform* laidOut = Child();
    laidOut->set_anchoredPosition({20, 30});
    // Without keeping the world position the anchored position survives and the object moves:
    // (1000, 0) + (20, 30).
    laidOut->SetParent(other, false);
    ExpectNear(laidOut->anchoredPosition(), {20, 30}, "laid-out anchoredPosition");
    ExpectNear({laidOut->position().x, laidOut->position().y}, {1020, 30}, "laid-out position");
}

TEST_F(RectTransformTest, PositionSetDirectlyBecomesTheAnchoredPosition) {
    RectTransform* rt = Child();  // anchored at the parent's centre (200, 100)
    // The anchor point is subtracted: (230 - 200, 140 - 100) = (30, 40).
    rt->set_localPosition({230, 140, 5});
    ExpectNear(rt->anchoredPosition(), {30, 40}, "after local position");
    // World and local positions agree under this parent, so the result is (10 - 200, 20 - 100).
    rt->set_position({10, 20, 0});
    ExpectNear(rt->anchoredPosition(), {-190, -80}, "after world position");
    // Later layouts keep it relative to its anchor.
    parent->set_sizeDelta({800, 200});
    // The parent's centre moved to (400, 100), and adding (-190, -80) gives (210, 20).
    ExpectNear({rt->position().x, rt->position().y}, {210, 20}, "after the parent grew");
    // This z came from set_position; the layout replaces only x and y.
    EXPECT_FLOAT_EQ(rt->localPosition().z, 0.f);
}

TEST_F(RectTransformTest, PivotChangeMovesTheRectangle) {
    RectTransform* rt = Child();
    rt->set_sizeDelta({100, 100});
    // Before this the lower-left corner is at (150, 50), half the size away from the centred
    // pivot.
    rt->set_pivot({0, 0});
    // The pivot stays on the anchor point; the rectangle now extends up and right of it.
    auto w = rt->GetWorldCorners();
    ExpectNear({w[0].x, w[0].y}, {200, 100}, "lower-left");
}

}  // namespace
}  // namespace engine
