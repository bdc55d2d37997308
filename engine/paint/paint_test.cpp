#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/paint/change_counter.h"
#include "engine/paint/nearby_hit_painter.h"
#include "engine/paint/paintable.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

const Color32 kWhite{255, 255, 255, 255};
const Color32 kRed{255, 0, 0, 255};

class PaintTest : public ::testing::Test {
protected:
    // A paintable of `w` x `h` texels copied from `pixels`, on a quad.
    Paintable* SurfaceOf(int w, int h, const std::vector<Color32>& pixels) {
        auto tex = std::make_shared<Texture2D>(w, h);
        tex->WritePixels(pixels, w, h);
        textures_.push_back(tex);
        GameObject* go = tw.Make("Surface");
        go->SetActive(false);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = PrimitiveType::Quad;
        r->material().set_mainTexture(tex.get());
        auto* p = go->AddComponent<Paintable>();
        go->SetActive(true);
        return p;
    }
    Paintable* White(int size = 32) {
        return SurfaceOf(size, size, std::vector<Color32>(size_t(size) * size, kWhite));
    }
    std::shared_ptr<Texture2D> MaskTexture(int w, int h,
                                           const std::function<Color32(int, int)>& at) {
        auto tex = std::make_shared<Texture2D>(w, h);
        std::vector<Color32> px(size_t(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px[size_t(y) * w + x] = at(x, y);
        tex->WritePixels(px, w, h);
        textures_.push_back(tex);
        return tex;
    }
    static int CountColour(Paintable* p, const Color32& c) {
        int n = 0;
        for (const auto& px : p->texture()->pixels()) n += px == c;
        return n;
    }
    static Dab RedDab(Vector2 uv, float radius) {
        Dab d;
        d.uv = uv;
        d.radius = radius;
        d.color = Color(1, 0, 0, 1);
        return d;
    }

    testing::TestWorld tw;
    std::vector<std::shared_ptr<Texture2D>> textures_;
};

TEST_F(PaintTest, ACopyOfTheMaterialTextureIsWhatTheMeshShows) {
    std::vector<Color32> px(16 * 8, Color32{10, 20, 30, 255});
    Paintable* p = SurfaceOf(16, 8, px);
    ASSERT_EQ(p->width(), 16);
    ASSERT_EQ(p->height(), 8);
    auto* r = p->gameObject()->GetComponent<MeshRenderer>();
    EXPECT_EQ(r->VisibleMaterial()->mainTexture(), p->texture());
    EXPECT_NE(p->texture(), textures_.back().get());
    const uint64_t v = p->texture()->version();
    p->Stamp(RedDab({0.5f, 0.5f}, 2));
    EXPECT_GT(p->texture()->version(), v) << "a dab that changed texels must reach the GPU";
    // The authored texture is left alone.
    EXPECT_EQ(textures_.back()->pixels(), px);
}

TEST_F(PaintTest, WithoutATextureTheCopyIsFilledAtItsSize) {
    GameObject* go = tw.Make("Plain");
    go->SetActive(false);
    go->AddComponent<MeshRenderer>()->mesh = PrimitiveType::Quad;
    auto* p = go->AddComponent<Paintable>();
    go->SetActive(true);
    EXPECT_EQ(p->width(), 256);
    EXPECT_EQ(p->texture()->GetPixel32(3, 3), kWhite);
}

TEST_F(PaintTest, AHardDabPaintsTheTexelsWhoseCentreIsInsideItsCircle) {
    Paintable* p = White(32);
    const PaintRect rect = p->Stamp(RedDab({0.5f, 0.5f}, 4));  // centre (16, 16), radius 4 texels
    int inside = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float dx = x + 0.5f - 16, dy = y + 0.5f - 16;
            const bool in = dx * dx + dy * dy < 16;
            inside += in;
            EXPECT_EQ(p->texture()->GetPixel32(x, y), in ? kRed : kWhite) << x << "," << y;
        }
    EXPECT_EQ(CountColour(p, kRed), inside);
    EXPECT_EQ(rect.xMin, 12);
    EXPECT_EQ(rect.xMax, 20);
    EXPECT_EQ(rect.yMin, 12);
    EXPECT_EQ(rect.yMax, 20);
    // Again on the same spot: nothing to change, no rectangle, no upload.
    const uint64_t v = p->texture()->version();
    EXPECT_TRUE(p->Stamp(RedDab({0.5f, 0.5f}, 4)).empty());
    EXPECT_EQ(p->texture()->version(), v);
}

TEST_F(PaintTest, DabsAtTheEdgeAreClippedAndOffTheImageDoNothing) {
    Paintable* p = White(16);
    const PaintRect corner = p->Stamp(RedDab({0, 0}, 3));
    EXPECT_EQ(corner.xMin, 0);
    EXPECT_EQ(corner.yMin, 0);
    EXPECT_EQ(p->texture()->GetPixel32(0, 0), kRed);
    EXPECT_TRUE(p->Stamp(RedDab({3, 3}, 3)).empty());
    EXPECT_TRUE(p->Stamp(RedDab({0.5f, 0.5f}, 0)).empty());
}

TEST_F(PaintTest, SoftDabsReachTheirColourExactly) {
    Paintable* p = White(16);
    Dab d = RedDab({0.5f, 0.5f}, 3);
    d.opacity = 0.2f;
    p->Stamp(d);
    const Color32 once = p->texture()->GetPixel32(8, 8);
    EXPECT_NE(once, kWhite);
    EXPECT_NE(once, kRed);
    for (int i = 0; i < 40; ++i) p->Stamp(d);
    EXPECT_EQ(p->texture()->GetPixel32(8, 8), kRed);
}

TEST_F(PaintTest, AFadingEdgeChangesTheRimLessThanTheCentre) {
    Paintable* p = White(32);
    Dab d = RedDab({0.5f, 0.5f}, 8);
    d.hardness = 0.25f;
    p->Stamp(d);
    EXPECT_EQ(p->texture()->GetPixel32(16, 16), kRed);
    const Color32 rim = p->texture()->GetPixel32(22, 16);  // 6.5 texels out
    EXPECT_GT(rim.g, 0);
    EXPECT_LT(rim.g, 255);
}

TEST_F(PaintTest, ErasingBringsBackTheFirstImage) {
    std::vector<Color32> px(16 * 16);
    for (int i = 0; i < 256; ++i) px[i] = Color32{uint8_t(i), uint8_t(255 - i), 7, 255};
    Paintable* p = SurfaceOf(16, 16, px);
    p->Stamp(RedDab({0.5f, 0.5f}, 6));
    ASSERT_NE(p->texture()->pixels(), px);
    Dab erase = RedDab({0.5f, 0.5f}, 6);
    erase.mode = PaintMode::Erase;
    p->Stamp(erase);
    EXPECT_EQ(p->texture()->pixels(), px);

    p->Stamp(RedDab({0.2f, 0.3f}, 4));
    int raised = 0;
    p->Changed.Add([&](const PaintRect& r) { raised += r.area() == 256; });
    p->Clear();
    EXPECT_EQ(p->texture()->pixels(), px);
    EXPECT_EQ(raised, 1);
}

// A quad showing `texture`, its paintable erasing to `erasesTo`.
GameObject* ShirtLike(const std::string& name, const std::string& texture,
                      const std::string& erasesTo) {
    Content::AddTemplate(
        "test/" + name + ".json",
        {{"template",
          {{"name", name},
           {"components",
            {{{"type", "MeshRenderer"},
              {"fields",
               {{"mesh", "Quad"}, {"materials", {{{"textures", {{"_MainTex", texture}}}}}}}}},
             {{"type", "Paintable"}, {"fields", {{"_erasesTo", erasesTo}}}}}}}}});
    return Content::Instantiate(TemplateRef{"test/" + name + ".json"});
}

TEST_F(PaintTest, AnAuthoredCleanImageIsWhatErasingBringsBack) {
    // The shipped shirt erases to its clean twin: the same weave without the lipstick.
    auto* s = ShirtLike("shirt", "shirtcleaning_shirt", "shirtcleaning_shirt_clean")
                  ->GetComponent<Paintable>();
    const Color32 lipstick{196, 30, 58, 255};
    ASSERT_GT(CountColour(s, lipstick), 0);
    ASSERT_NE(s->erased(), s->original());
    Dab wipe;
    wipe.uv = {0.5f, 0.5f};
    wipe.radius = 1000;
    wipe.mode = PaintMode::Erase;
    s->Stamp(wipe);
    EXPECT_EQ(s->texture()->pixels(), s->erased());
    EXPECT_EQ(CountColour(s, lipstick), 0);
    s->Clear();
    EXPECT_EQ(s->texture()->pixels(), s->original());

    // A name that finds no texture is reported, and erasing falls back to the first image.
    testing::ExpectError missing("no texture \"no_clean_shirt\"");
    auto* fallback =
        ShirtLike("fallback", "shirtcleaning_shirt", "no_clean_shirt")->GetComponent<Paintable>();
    EXPECT_EQ(fallback->erased(), fallback->original());
    EXPECT_EQ(missing.seen(), 1);
}

TEST_F(PaintTest, TheLocalMaskLimitsWherePaintLandsAndItsChannelCanBeSwapped) {
    Paintable* p = White(16);
    // Alpha: the left half; red: the bottom half.
    auto mask = MaskTexture(8, 8, [](int x, int y) {
        return Color32{uint8_t(y < 4 ? 255 : 0), 0, 0, uint8_t(x < 4 ? 255 : 0)};
    });
    p->SetMask(mask.get(), MaskChannel::Alpha);
    p->Stamp(RedDab({0.5f, 0.5f}, 20));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(p->texture()->GetPixel32(x, y), x < 8 ? kRed : kWhite) << x << "," << y;

    p->Clear();
    p->SetMask(mask.get(), MaskChannel::Red);
    p->Stamp(RedDab({0.5f, 0.5f}, 20));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(p->texture()->GetPixel32(x, y), y < 8 ? kRed : kWhite) << x << "," << y;

    p->Clear();
    p->ClearMask();
    p->Stamp(RedDab({0.5f, 0.5f}, 20));
    EXPECT_EQ(CountColour(p, kRed), 256);
}

// A counter over `p` that counts what is no longer white.
ChangeCounter* CounterOn(testing::TestWorld& tw, Paintable* p, float tolerance = 0.1f) {
    GameObject* go = tw.Make("Counter");
    go->SetActive(false);
    auto* c = go->AddComponent<ChangeCounter>();
    c->SetPaintable(p);
    c->SetReference(Color::White(), tolerance);
    go->SetActive(true);
    return c;
}

TEST_F(PaintTest, CountsKeptPerDabEqualAFreshCount) {
    Paintable* p = White(64);
    ChangeCounter* plain = CounterOn(tw, p);
    ChangeCounter* masked = CounterOn(tw, p);
    auto mask = MaskTexture(64, 64, [](int x, int y) {
        return Color32{0, 0, 0, uint8_t((x / 8 + y / 8) % 2 ? 255 : 0)};
    });
    masked->SetMask(mask.get(), MaskChannel::Alpha);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(0, 1), rad(1, 12);
    for (int i = 0; i < 120; ++i) {
        Dab d = RedDab({u(rng), u(rng)}, rad(rng));
        d.opacity = u(rng);
        d.hardness = u(rng);
        if (i % 3 == 2) d.mode = PaintMode::Erase;
        if (i % 5 == 4) d.color = Color(1, 1, 1, 1);
        p->Stamp(d);
    }
    const int keptPlain = plain->count(), keptMasked = masked->count();
    EXPECT_GT(keptPlain, 0);
    EXPECT_GT(keptMasked, 0);
    EXPECT_LT(keptMasked, keptPlain);
    plain->Recount();
    masked->Recount();
    EXPECT_EQ(keptPlain, plain->count());
    EXPECT_EQ(keptMasked, masked->count());
}

TEST_F(PaintTest, ToleranceDecidesWhetherAFaintChangeCounts) {
    struct Case {
        float tolerance;
        bool counted;
    };
    // The dab moves white to 230 grey: a difference of 25 / 255, about 0.098.
    for (Case c : {Case{0.f, true}, Case{0.05f, true}, Case{0.097f, true}, Case{0.099f, false},
                   Case{0.5f, false}}) {
        testing::TestWorld local;
        Paintable* p = White(16);
        ChangeCounter* counter = CounterOn(local, p, c.tolerance);
        Dab d = RedDab({0.5f, 0.5f}, 20);
        d.color = Color(230 / 255.f, 230 / 255.f, 230 / 255.f, 1);
        p->Stamp(d);
        EXPECT_EQ(counter->count(), c.counted ? 256 : 0) << "tolerance " << c.tolerance;
    }
}

TEST_F(PaintTest, ADisabledCounterHoldsItsCountAndEnablingCountsAgain) {
    Paintable* p = White(16);
    ChangeCounter* c = CounterOn(tw, p);
    int updates = 0;
    c->OnUpdated.Add([&] { ++updates; });
    p->Stamp(RedDab({0.25f, 0.5f}, 2));
    const int first = c->count();
    EXPECT_GT(first, 0);
    EXPECT_EQ(updates, 1);
    p->Stamp(RedDab({0.25f, 0.5f}, 2));  // no texel changes: no update
    EXPECT_EQ(updates, 1);

    c->set_enabled(false);
    p->Stamp(RedDab({0.75f, 0.5f}, 2));
    EXPECT_EQ(c->count(), first);
    EXPECT_EQ(updates, 1);
    c->set_enabled(true);
    EXPECT_EQ(c->count(), 2 * first);

    // One that was never enabled reads 0.
    GameObject* idle = tw.Make("Idle");
    idle->SetActive(false);
    auto* never = idle->AddComponent<ChangeCounter>();
    never->SetPaintable(p);
    never->set_enabled(false);
    idle->SetActive(true);
    EXPECT_EQ(never->count(), 0);
}

TEST_F(PaintTest, ACounterOnADestroyedSurfaceStopsCleanly) {
    Paintable* p = White(16);
    ChangeCounter* c = CounterOn(tw, p);
    p->Stamp(RedDab({0.5f, 0.5f}, 3));
    const int n = c->count();
    DestroyImmediate(p->gameObject());
    tw.StepFrame();
    EXPECT_EQ(c->count(), n);
    c->set_enabled(false);
    c->set_enabled(true);
    EXPECT_EQ(c->count(), 0);
}

TEST_F(PaintTest, AMaskNamingNoTextureIsAContentError) {
    testing::ExpectError missing("no texture \"no_such_mask\"");
    Content::AddTemplate("test/bad_mask.json",
                         Json::parse(R"({"template": {"name": "Surface", "components": [
                             {"type": "MeshRenderer", "fields": {"mesh": "Quad"}},
                             {"type": "Paintable", "fields": {
                                 "_mask": {"texture": "no_such_mask", "channel": "Red"}}}]}})"));
    Content::Instantiate(TemplateRef{"test/bad_mask.json"});
    EXPECT_EQ(missing.seen(), 1);
}

class PainterTest : public PaintTest {
protected:
    NearbyHitPainter* Brush(const Vector3& at, float radius, float reach) {
        auto* b = tw.MakeWith<NearbyHitPainter>("Brush");
        b->transform()->set_position(at);
        b->radius = radius;
        b->reach = reach;
        b->color = Color(1, 0, 0, 1);
        b->set_enabled(false);
        return b;
    }
    // The quad of a fresh 64 x 64 paintable, moved and scaled.
    Paintable* Quad(const Vector3& at, float scale) {
        Paintable* p = White(64);
        p->transform()->set_position(at);
        p->transform()->set_localScale({scale, scale, 1});
        return p;
    }
};

TEST_F(PainterTest, PaintsWhereTheBrushIsNearestAtItsWorldSize) {
    // A 2 x 2 quad: 32 texels per world unit.
    Paintable* p = Quad({0, 0, 0}, 2);
    NearbyHitPainter* b = Brush({0.5f, -0.5f, -0.2f}, 0.125f, 0.5f);
    ASSERT_EQ(b->HitNow(), p);
    // (0.5, -0.5) on the quad is uv (0.75, 0.25): texel (48, 16), radius 4 texels.
    EXPECT_EQ(p->texture()->GetPixel32(48, 16), kRed);
    EXPECT_EQ(p->texture()->GetPixel32(51, 16), kRed);
    EXPECT_EQ(p->texture()->GetPixel32(53, 16), kWhite);
    EXPECT_EQ(p->texture()->GetPixel32(16, 48), kWhite);
    const int stamped = CountColour(p, kRed);
    EXPECT_NEAR(stamped, 3.14159 * 16, 8);

    // Beside the quad the nearest point is on its edge.
    p->Clear();
    b->transform()->set_position({1.3f, 0, 0});
    ASSERT_EQ(b->HitNow(), p);
    EXPECT_EQ(p->texture()->GetPixel32(63, 32), kRed);
}

TEST_F(PainterTest, OutOfReachNothingIsPainted) {
    Paintable* p = Quad({0, 0, 0}, 1);
    NearbyHitPainter* b = Brush({0, 0, -0.6f}, 0.1f, 0.5f);
    EXPECT_EQ(b->HitNow(), nullptr);
    EXPECT_EQ(CountColour(p, kRed), 0);
    p->gameObject()->SetActive(false);
    b->transform()->set_position({0, 0, -0.1f});
    EXPECT_EQ(b->HitNow(), nullptr) << "an inactive surface is not painted";
}

TEST_F(PainterTest, TheNearerOfTwoSurfacesIsPainted) {
    Paintable* far = Quad({0, 0, 0.3f}, 1);
    Paintable* near = Quad({0, 0, -0.3f}, 1);
    NearbyHitPainter* b = Brush({0, 0, -0.1f}, 0.1f, 1.f);
    EXPECT_EQ(b->HitNow(), near);
    EXPECT_GT(CountColour(near, kRed), 0);
    EXPECT_EQ(CountColour(far, kRed), 0);
}

TEST_F(PainterTest, AnEnabledBrushPaintsEveryFrameAlongItsPath) {
    Paintable* p = Quad({0, 0, 0}, 1);
    NearbyHitPainter* b = Brush({-0.4f, 0, -0.05f}, 0.05f, 0.2f);
    tw.StepFrame();
    EXPECT_EQ(CountColour(p, kRed), 0) << "a disabled brush paints only on demand";
    b->set_enabled(true);
    for (int i = 0; i <= 8; ++i) {
        b->transform()->set_position({-0.4f + 0.1f * i, 0, -0.05f});
        tw.StepFrame();
    }
    for (int i = 0; i <= 8; ++i) {
        const int x = int((0.1f + 0.1f * i) * 64);
        EXPECT_EQ(p->texture()->GetPixel32(x, 32), kRed) << i;
    }
    b->set_enabled(false);
    b->transform()->set_position({0, 0.4f, -0.05f});
    tw.StepFrame();
    EXPECT_EQ(p->texture()->GetPixel32(32, 57), kWhite);
}

TEST_F(PainterTest, ErasingWithTheBrushRestoresTheSurface) {
    Paintable* p = Quad({0, 0, 0}, 1);
    NearbyHitPainter* b = Brush({0, 0, -0.05f}, 0.2f, 0.2f);
    b->HitNow();
    ASSERT_GT(CountColour(p, kRed), 0);
    b->mode = PaintMode::Erase;
    b->HitNow();
    EXPECT_EQ(CountColour(p, kRed), 0);
}

}  // namespace
}  // namespace engine
