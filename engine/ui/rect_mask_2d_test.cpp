#include "engine/ui/rect_mask_2d.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/screen.h"
#include "engine/testing/pointer.h"
#include "engine/testing/test_world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace engine {
namespace {

// A small software rasteriser of a canvas: each pixel takes the colour of the last clipped
// triangle covering its centre, and counts how many cover it. What a renderer draws from
// PopulateClippedMesh, without a GPU.
struct Raster {
    int w, h;
    std::vector<Color> color;
    std::vector<int> hits;
    Raster(int w_, int h_)
        : w(w_), h(h_), color(size_t(w_ * h_), Color{0, 0, 0, 0}), hits(size_t(w_ * h_), 0) {}
    void Draw(const Canvas& canvas) {
        for (Graphic* g : canvas.GraphicsInDrawOrder()) {
            std::vector<UIVertex> tris;
            g->PopulateClippedMesh(tris);
            for (size_t i = 0; i + 2 < tris.size(); i += 3)
                Triangle(tris[i], tris[i + 1], tris[i + 2]);
        }
    }
    void Triangle(const UIVertex& a, const UIVertex& b, const UIVertex& c) {
        auto edge = [](Vector2 p, Vector2 q, Vector2 r) {
            return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
        };
        float area = edge(a.position, b.position, c.position);
        if (std::abs(area) < 1e-6f) return;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Sampled a hair off the centre so that no sample lies on a shared edge and
                // each pixel of a quad is covered by exactly one of its triangles.
                Vector2 p{x + 0.5013f, y + 0.5007f};
                float w0 = edge(b.position, c.position, p) / area,
                      w1 = edge(c.position, a.position, p) / area,
                      w2 = edge(a.position, b.position, p) / area;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                size_t k = size_t(y * w + x);
                color[k] = {a.color.r * w0 + b.color.r * w1 + c.color.r * w2,
                            a.color.g * w0 + b.color.g * w1 + c.color.g * w2,
                            a.color.b * w0 + b.color.b * w1 + c.color.b * w2, 1};
                ++hits[k];
            }
    }
    const Color& At(int x, int y) const { return color[size_t(y * w + x)]; }
    int Hits(int x, int y) const { return hits[size_t(y * w + x)]; }
};

class RectMaskTest : public ::testing::Test {
protected:
    testing::TestWorld tw;
    Canvas* canvas = nullptr;
    void SetUp() override {
        Screen::SetSize(100, 100);
        canvas = GameObject::CreateWithRect("Canvas")->AddComponent<Canvas>();
        canvas->UpdatePlacement();
    }
    // A rectangle of `size` whose centre sits `pos` from the canvas centre (50, 50).
    static RectTransform* Rect_(GameObject* go, Vector2 size, Vector2 pos) {
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->set_sizeDelta(size);
        rt->set_anchoredPosition(pos);
        return rt;
    }
    GameObject* Node(const std::string& name, GameObject* parent, Vector2 size,
                     Vector2 pos = {0, 0}) {
        GameObject* go = GameObject::CreateWithRect(name, parent->transform());
        Rect_(go, size, pos);
        return go;
    }
    Image* Widget(const std::string& name, GameObject* parent, Vector2 size, Vector2 pos, Color c) {
        Image* img = Node(name, parent, size, pos)->AddComponent<Image>();
        img->set_color(c);
        return img;
    }
    static bool Is(const Color& a, const Color& b) {
        return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f &&
               std::abs(a.b - b.b) < 1e-3f;
    }
};

const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};

// A 40x20 mask at the centre (pixels 30..70 by 40..60) over an 80x80 red image.
TEST_F(RectMaskTest, MaskedGraphicDrawsOnlyInsideTheMaskAndUnmaskableOnesEverywhere) {
    GameObject* mask = Node("Mask", canvas->gameObject(), {40, 20});
    mask->AddComponent<RectMask2D>();
    Image* inner = Widget("Inner", mask, {80, 80}, {0, 0}, kRed);
    Raster r(100, 100);
    r.Draw(*canvas);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            bool inside = x >= 30 && x < 70 && y >= 40 && y < 60;
            ASSERT_EQ(r.Hits(x, y), inside ? 1 : 0) << x << "," << y;
        }

    // Unmaskable, it ignores the mask; a disabled mask cuts nothing.
    inner->maskable = false;
    Raster all(100, 100);
    all.Draw(*canvas);
    EXPECT_EQ(all.Hits(12, 12), 1);
    EXPECT_EQ(all.Hits(87, 50), 1);
    inner->maskable = true;
    mask->GetComponent<RectMask2D>()->set_enabled(false);
    Raster off(100, 100);
    off.Draw(*canvas);
    EXPECT_EQ(off.Hits(12, 12), 1);
}

TEST_F(RectMaskTest, NestedMasksIntersectAndDisjointOnesHideEverything) {
    GameObject* outer = Node("Outer", canvas->gameObject(), {60, 60});  // 20..80
    outer->AddComponent<RectMask2D>();
    GameObject* innerMask = Node("InnerMask", outer, {60, 20}, {20, 0});  // 40..100 x 40..60
    innerMask->AddComponent<RectMask2D>();
    Widget("Img", innerMask, {100, 100}, {-20, 0}, kBlue);
    Raster r(100, 100);
    r.Draw(*canvas);
    EXPECT_EQ(r.Hits(40, 50), 1);
    EXPECT_EQ(r.Hits(79, 59), 1);
    EXPECT_EQ(r.Hits(80, 50), 0);  // inside the inner mask, outside the outer
    EXPECT_EQ(r.Hits(30, 50), 0);  // inside the outer mask, outside the inner
    EXPECT_EQ(r.Hits(50, 61), 0);

    Rect_(innerMask, {10, 10}, {45, 45});  // wholly outside the outer one
    Raster none(100, 100);
    none.Draw(*canvas);
    for (int k : none.hits) ASSERT_EQ(k, 0);
}

// The cut keeps what the mesh had inside: a horizontal fill stays a fill, colours of a moving
// graphic follow it, and a rotated graphic is cut along the mask's edges, not its own.
TEST_F(RectMaskTest, CutKeepsFillRotationAndColours) {
    GameObject* mask = Node("Mask", canvas->gameObject(), {40, 40});  // 30..70
    mask->AddComponent<RectMask2D>();
    Image* bar = Widget("Bar", mask, {80, 10}, {0, 0}, kRed);  // 10..90 x 45..55
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->set_fillAmount(0.5f);  // 10..50
    Raster r(100, 100);
    r.Draw(*canvas);
    EXPECT_EQ(r.Hits(29, 50), 0);
    EXPECT_EQ(r.Hits(30, 50), 1);
    EXPECT_EQ(r.Hits(49, 50), 1);
    EXPECT_EQ(r.Hits(51, 50), 0);

    bar->set_fillAmount(1);
    bar->transform()->set_localEulerAngles({0, 0, 45});
    Raster rot(100, 100);
    rot.Draw(*canvas);
    int outside = 0, inside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            bool in = x >= 30 && x < 70 && y >= 30 && y < 70;
            (in ? inside : outside) += rot.Hits(x, y);
            ASSERT_LE(rot.Hits(x, y), 1) << x << "," << y;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(inside, 400);
    EXPECT_EQ(rot.Hits(35, 35), 1);  // on the diagonal, near the mask's corner
    EXPECT_EQ(rot.Hits(35, 64), 0);

    // A vertex colour cut mid-edge is interpolated, so the seam shows no jump.
    std::vector<UIVertex> tri = {
        {{0, 0}, {0, 0}, kRed}, {{100, 0}, {1, 0}, kBlue}, {{0, 100}, {0, 1}, kRed}};
    RectMask2D::ClipTriangles(tri, Rect{0, 0, 50, 100});
    bool foundMid = false;
    for (auto& v : tri)
        if (std::abs(v.position.x - 50) < 1e-4f && std::abs(v.position.y) < 1e-4f) {
            foundMid = true;
            EXPECT_NEAR(v.uv.x, 0.5f, 1e-5f);
            EXPECT_TRUE(Is(v.color, {0.5f, 0, 0.5f, 1}));
        }
    EXPECT_TRUE(foundMid);
}

TEST_F(RectMaskTest, MovedMaskCutsAtItsNewPlace) {
    GameObject* mask = Node("Mask", canvas->gameObject(), {20, 20});
    mask->AddComponent<RectMask2D>();
    Widget("Img", mask, {100, 100}, {0, 0}, kRed);
    auto* rt = static_cast<RectTransform*>(mask->transform());
    rt->set_anchoredPosition({30, 0});  // 70..90 x 40..60
    Raster r(100, 100);
    r.Draw(*canvas);
    EXPECT_EQ(r.Hits(50, 50), 0);
    EXPECT_EQ(r.Hits(80, 50), 1);
}

TEST_F(RectMaskTest, TouchesOutsideTheMaskPassThroughToWhatIsBelow) {
    int below = 0, masked = 0;
    auto* under = Node("Under", canvas->gameObject(), {100, 100})->AddComponent<Button>();
    under->gameObject()->AddComponent<Image>();
    under->onClick.AddListener([&] { ++below; });
    GameObject* mask = Node("Mask", canvas->gameObject(), {20, 20});
    mask->AddComponent<RectMask2D>();
    GameObject* big = Node("Big", mask, {100, 100});
    big->AddComponent<Image>();
    big->AddComponent<Button>()->onClick.AddListener([&] { ++masked; });
    testing::Tap(tw, {50, 50});
    EXPECT_EQ(masked, 1);
    EXPECT_EQ(below, 0);
    testing::Tap(tw, {10, 10});
    EXPECT_EQ(masked, 1);
    EXPECT_EQ(below, 1);
}

}  // namespace
}  // namespace engine
