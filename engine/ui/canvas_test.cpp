/*
 * Checks canvas placement, drawing order, group alpha, image meshes, text and the system's canvas
 * list. Each test starts from one overlay canvas on a 450x800 screen, without a scaler, so a
 * canvas unit is one pixel until a test changes that. Widget adds children to the canvas or to one
 * another, and Area turns a mesh into a number that can be compared with the expected coverage.
 */
#include "engine/ui/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/testing/test_world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

class CanvasTest : public ::testing::Test {
protected:
    // The world has to exist before SetUp adds the canvas, because Canvas::OnEnable registers
    // nothing without a current one.
    testing::TestWorld tw;
    Canvas* canvas = nullptr;
    void SetUp() override {
        Screen::SetSize(450, 800);
        canvas = GameObject::CreateWithRect("Canvas")->AddComponent<Canvas>();
    }
    // Creates a child with one graphic of type T. Its anchors stay at their defaults, so pos is an
    // offset from the parent's centre.
    template <typename T = Image>
    T* Widget(const std::string& name, GameObject* parent, Vector2 size, Vector2 pos = {0, 0}) {
        auto* go = GameObject::CreateWithRect(name, parent->transform());
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->set_sizeDelta(size);
        rt->set_anchoredPosition(pos);
        return go->AddComponent<T>();
    }
    static float Area(const std::vector<UIVertex>& tris) {
        float a = 0;
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            Vector2 p = tris[i].position, q = tris[i + 1].position, r = tris[i + 2].position;
            // Half the cross product of two edges. The absolute value makes the winding
            // irrelevant, but triangles that overlap would be counted twice.
            a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
        }
        return a;
    }
};

TEST_F(CanvasTest, ScalerFactors) {
    // Match 0 looks at the width alone, so 540 over 1080 gives 0.5 at either height; match 1 looks
    // at the height alone, so 1920 over 1920 gives 1. The constant mode ignores both sizes and
    // returns the scaler's own default of 1.
    struct Case {
        ScaleMode mode;
        Vector2 reference;
        float match;
        Vector2 screen;
        float expected;
    } cases[] = {
        {ScaleMode::ScaleWithScreenSize, {1080, 1920}, 0.f, {540, 960}, 0.5f},
        {ScaleMode::ScaleWithScreenSize, {1080, 1920}, 1.f, {540, 1920}, 1.0f},
        {ScaleMode::ScaleWithScreenSize, {1080, 1920}, 0.f, {540, 1920}, 0.5f},
        // A screen twice as wide and half as high: the log blend at 0.5 lands on 1.
        {ScaleMode::ScaleWithScreenSize, {100, 100}, 0.5f, {200, 50}, 1.0f},
        {ScaleMode::ScaleWithScreenSize, {450, 800}, 0.5f, {900, 1600}, 2.0f},
        {ScaleMode::ConstantPixelSize, {1080, 1920}, 0.f, {540, 960}, 1.0f},
    };
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    for (auto& c : cases) {
        scaler->uiScaleMode = c.mode;
        scaler->referenceResolution = c.reference;
        scaler->matchWidthOrHeight = c.match;
        // Compared with a tolerance because the factor passes through log2 and pow.
        EXPECT_NEAR(scaler->ComputeScaleFactor(c.screen.x, c.screen.y), c.expected, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

TEST_F(CanvasTest, OverlayCanvasIsTheScreenDividedByItsScale) {
    auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {900, 1600};
    scaler->matchWidthOrHeight = 1;
    // The scaler's fields are plain data, so nothing changes until the canvas is placed again.
    // Matching the height gives 800 / 1600 = 0.5, and the canvas becomes 450 / 0.5 by 800 / 0.5
    // units.
    canvas->UpdatePlacement();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_EQ(canvas->rectTransform()->rect().size(), Vector2(900, 1600));

    // A widget in the top-right corner covers the top-right of the screen, in pixels.
    Image* img = Widget("Corner", canvas->gameObject(), {100, 200});
    auto* rt = img->rectTransform();
    rt->set_anchorMin({1, 1});
    rt->set_anchorMax({1, 1});
    // With the pivot in the same corner, the widget's position is that corner itself, which the
    // world position check below relies on.
    rt->set_pivot({1, 1});
    // At a factor of 0.5 the 100x200 units cover 50x100 pixels and end at {450, 800}, so they
    // start at {400, 700}.
    Rect r = img->ScreenRect();
    EXPECT_NEAR(r.x, 400, 1e-3f);
    EXPECT_NEAR(r.y, 700, 1e-3f);
    EXPECT_NEAR(r.width, 50, 1e-3f);
    EXPECT_NEAR(r.height, 100, 1e-3f);
    // The canvas world space is screen pixels.
    EXPECT_NEAR(rt->position().x, 450, 1e-3f);
    EXPECT_NEAR(rt->position().y, 800, 1e-3f);

    // A new screen size reaches the layout at the next frame.
    Screen::SetSize(900, 1600);
    tw.StepFrame();
    // The height now equals the reference, so the factor is 1 and the widget's left edge is at 900
    // - 100 = 800.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.f);
    EXPECT_NEAR(img->ScreenRect().x, 800, 1e-3f);
}

TEST_F(CanvasTest, CameraCanvasFillsTheCameraView) {
    auto* camGo = GameObject::Create("Camera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 4;
    // Off the origin on purpose of the check: the screen rectangle must come out the same wherever
    // the camera stands.
    camGo->transform()->set_position({3, 0, -10});
    canvas->set_worldCamera(cam);
    canvas->set_planeDistance(5);
    // Camera and distance were set while the canvas was still an overlay, where they don't affect
    // its placement; the mode change applies both.
    canvas->set_renderMode(RenderMode::ScreenSpaceCamera);
    Image* img = Widget("Full", canvas->gameObject(), {0, 0});
    // Anchors stretched to the corners with a zero size delta make the image exactly as large as
    // the canvas.
    img->rectTransform()->set_anchorMin({0, 0});
    img->rectTransform()->set_anchorMax({1, 1});
    Rect r = img->ScreenRect();
    EXPECT_NEAR(r.x, 0, 0.01f);
    EXPECT_NEAR(r.y, 0, 0.01f);
    EXPECT_NEAR(r.width, 450, 0.01f);
    EXPECT_NEAR(r.height, 800, 0.01f);
    // The camera's z of -10 plus the plane distance of 5 along its forward axis.
    EXPECT_NEAR(canvas->transform()->position().z, -5, 1e-4f);
}

TEST_F(CanvasTest, DrawOrderFollowsHierarchyAndSortingOrder) {
    Image* a = Widget("A", canvas->gameObject(), {10, 10});
    Image* b = Widget("B", canvas->gameObject(), {10, 10});
    Image* a1 = Widget("A1", a->gameObject(), {10, 10});
    auto order = canvas->GraphicsInDrawOrder();
    // A parent draws before its children, and its whole subtree before the next sibling.
    EXPECT_EQ(order, (std::vector<Graphic*>{a, a1, b}));

    b->transform()->SetAsFirstSibling();
    // Disabling the graphic removes only that graphic, unlike the nested canvas below, which takes
    // its object and everything under it away.
    a1->set_enabled(false);
    EXPECT_EQ(canvas->GraphicsInDrawOrder(), (std::vector<Graphic*>{b, a}));

    // A disabled nested canvas hides its subtree.
    auto* nested = a->gameObject()->AddComponent<Canvas>();
    nested->set_enabled(false);
    EXPECT_EQ(canvas->GraphicsInDrawOrder(), (std::vector<Graphic*>{b}));

    auto* second = GameObject::CreateWithRect("Second")->AddComponent<Canvas>();
    second->set_sortingOrder(-1);
    auto* world = GameObject::CreateWithRect("World")->AddComponent<Canvas>();
    world->set_renderMode(RenderMode::WorldSpace);
    // The high order must not matter: the render mode is compared first, so the world canvas leads
    // even with 10 against -1 and 0.
    world->set_sortingOrder(10);
    EXPECT_EQ(Canvas::AllActive(), (std::vector<Canvas*>{world, second, canvas}));
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Canvas::AllActive(), (std::vector<Canvas*>{world, canvas}));
}

TEST_F(CanvasTest, CanvasGroupsMultiplyAlphaUntilOneIgnoresItsParents) {
    auto* panel = Widget("Panel", canvas->gameObject(), {10, 10});
    auto* item = Widget("Item", panel->gameObject(), {10, 10});
    item->set_color({1, 1, 1, 0.5f});
    canvas->gameObject()->AddComponent<CanvasGroup>()->set_alpha(0.5f);
    auto* g = panel->gameObject()->AddComponent<CanvasGroup>();
    g->set_alpha(0.4f);
    // The image's own alpha, the panel's group and the canvas's group multiply to 0.1.
    EXPECT_NEAR(item->EffectiveAlpha(), 0.5f * 0.4f * 0.5f, 1e-6f);
    g->ignoreParentGroups = true;
    // The panel's group still applies, but the walk ends there and the canvas's 0.5 drops out,
    // which leaves 0.2.
    EXPECT_NEAR(item->EffectiveAlpha(), 0.5f * 0.4f, 1e-6f);
    // Disabling the group also switches off its ignoreParentGroups, so the canvas's group counts
    // again and the result is 0.25.
    g->set_enabled(false);
    EXPECT_NEAR(item->EffectiveAlpha(), 0.5f * 0.5f, 1e-6f);
    EXPECT_NEAR(item->DrawColor().a, 0.25f, 1e-6f);
}

TEST_F(CanvasTest, FilledImagesCoverTheirFillAmount) {
    Image* img = Widget("Fill", canvas->gameObject(), {100, 100});
    img->type = Image::Type::Filled;
    const float full = 100 * 100;
    // The area is a fraction of the full square. It equals the fill amount in these rows because
    // the radial amounts stop at angles where the swept angle and the area agree: an eighth of a
    // turn cuts a triangle of 50 * 50 / 2 = 1250 out of 10000.
    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        float area;
    } cases[] = {
        {Image::FillMethod::Horizontal, 0, true, 0.25f, 0.25f},
        {Image::FillMethod::Horizontal, 1, true, 0.6f, 0.6f},
        {Image::FillMethod::Vertical, 1, true, 0.3f, 0.3f},
        {Image::FillMethod::Radial360, 0, true, 0.5f, 0.5f},
        {Image::FillMethod::Radial360, 2, false, 0.25f, 0.25f},
        {Image::FillMethod::Radial360, 0, true, 1.f, 1.f},
        {Image::FillMethod::Radial360, 0, true, 0.125f, 0.125f},
        {Image::FillMethod::Radial180, 0, true, 0.5f, 0.5f},
        {Image::FillMethod::Radial180, 3, false, 1.f, 1.f},
        {Image::FillMethod::Radial90, 0, true, 0.5f, 0.5f},
        {Image::FillMethod::Radial90, 2, true, 1.f, 1.f},
        {Image::FillMethod::Radial360, 0, true, 0.f, 0.f},
    };
    for (auto& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->set_fillAmount(c.amount);
        // A new list for each case, so triangles from an earlier one can't add to the area.
        std::vector<UIVertex> tris;
        img->PopulateMesh(tris);
        EXPECT_NEAR(Area(tris) / full, c.area, 1e-3f)
            << "method " << int(c.method) << " origin " << c.origin << " amount " << c.amount;
    }
    // A horizontal fill from the left keeps the left part, with matching texture coordinates.
    img->fillMethod = Image::FillMethod::Horizontal;
    img->fillOrigin = 0;
    img->set_fillAmount(0.5f);
    std::vector<UIVertex> tris;
    img->PopulateMesh(tris);
    float maxX = 0, maxU = 0;
    for (auto& v : tris) {
        maxX = std::max(maxX, v.position.x);
        maxU = std::max(maxU, v.uv.x);
    }
    // The image spans 175 to 275 in x, so half of it ends at 225, where the texture coordinate
    // must be 0.5 and not stretched to 1.
    EXPECT_NEAR(maxX, 225, 1e-3f);
    EXPECT_NEAR(maxU, 0.5f, 1e-5f);
}

TEST_F(CanvasTest, RadialFillStartsAtItsOriginAndTurnsClockwise) {
    Image* img = Widget("Clock", canvas->gameObject(), {100, 100});
    img->type = Image::Type::Filled;
    img->fillMethod = Image::FillMethod::Radial360;
    img->fillOrigin = 2;  // top
    img->set_fillAmount(0.25f);
    std::vector<UIVertex> tris;
    img->PopulateMesh(tris);
    // A clock's first quarter from twelve: the top-right quadrant only.
    for (auto& v : tris) {
        // The slack is for vertices on the quadrant's border, such as the centre at {0.5, 0.5}.
        EXPECT_GE(v.uv.x, 0.5f - 1e-4f);
        EXPECT_GE(v.uv.y, 0.5f - 1e-4f);
    }
}

TEST_F(CanvasTest, PreserveAspectShrinksTowardsThePivot) {
    Image* img = Widget("Icon", canvas->gameObject(), {200, 100});
    img->set_sprite(Sprite::Load("ui_square_for_test"));
    // Stops the test here if the sprite didn't load, since the next line dereferences it.
    ASSERT_NE(img->sprite(), nullptr);
    // Taken from the sprite so that the test doesn't fix its dimensions. The height can stay at
    // 100 as long as the aspect is at most 2, the ratio of the 200x100 box.
    float aspect = img->sprite()->rect().width / img->sprite()->rect().height;
    img->preserveAspect = true;
    Rect r = img->DrawnLocalRect();
    EXPECT_NEAR(r.height, 100, 1e-4f);
    EXPECT_NEAR(r.width, 100 * aspect, 1e-4f);
    // The default pivot is the middle, so the shrunken rectangle stays centred on local 0.
    EXPECT_NEAR(r.center().x, 0, 1e-4f);
}

TEST_F(CanvasTest, TextKeepsItsUtf8AndScalesItsSize) {
    Text* t = Widget<Text>("Label", canvas->gameObject(), {200, 50});
    t->set_text("关卡 {0}");
    // Spelled out as bytes, three for each of the two characters, so the comparison shows the
    // encoding itself.
    EXPECT_EQ(t->text(), "\xE5\x85\xB3\xE5\x8D\xA1 {0}");
    t->fontSize = 20;
    canvas->set_scaleFactor(2);
    // There is no scaler to overwrite the factor, so 20 units at 2 pixels each give 40.
    EXPECT_NEAR(t->ScreenFontSize(), 40, 1e-3f);
    std::vector<UIVertex> tris;
    t->PopulateMesh(tris);
    // Text adds no triangles of its own here, even with a string set.
    EXPECT_TRUE(tris.empty());
}

// The system lists canvases in the order they were (last) enabled, through enough switching off
// and on, disabling and destroying to make it close up its list more than once.
TEST_F(CanvasTest, CanvasesStayInEnableOrderThroughTogglesAndDestroys) {
    auto& sys = tw.world().GetSystem<UISystem>();
    // Mirrors the order the system should report; the fixture's canvas comes first because SetUp
    // enabled it before the others.
    std::vector<Canvas*> expected{canvas};
    for (int i = 0; i < 40; ++i)
        expected.push_back(GameObject::CreateWithRect("C" + std::to_string(i))->AddComponent<Canvas>());
    ASSERT_EQ(sys.Canvases(), expected);
    for (int round = 0; round < 60; ++round) {
        // Steps of 7, wrapped to the current length, spread the picks over the list. A third of
        // the 60 rounds destroy a canvas, so 41 shrink to 21 and the list doesn't run empty.
        Canvas* c = expected[size_t(round * 7 % int(expected.size()))];
        expected.erase(std::find(expected.begin(), expected.end(), c));
        // Rotates through the three ways of leaving the list: disabling the component,
        // deactivating its object and destroying it.
        switch (round % 3) {
            case 0:
                c->set_enabled(false);
                ASSERT_EQ(sys.Canvases(), expected);
                c->set_enabled(true);
                // Coming back counts as a new enable, so the canvas goes to the end and not to its
                // former place.
                expected.push_back(c);
                break;
            case 1:
                c->gameObject()->SetActive(false);
                ASSERT_EQ(sys.Canvases(), expected);
                c->gameObject()->SetActive(true);
                expected.push_back(c);
                break;
            default:
                // Destroyed at once, because the list is compared right after, with no frame in
                // between; nothing is added back to expected.
                DestroyImmediate(c->gameObject());
                break;
        }
        ASSERT_EQ(sys.Canvases(), expected) << "round " << round;
    }
    // Running a frame must neither reorder the list nor drop a canvas from it.
    tw.StepFrame();
    EXPECT_EQ(sys.Canvases(), expected);
}

}  // namespace
}  // namespace engine
