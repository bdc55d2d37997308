/*
 * Drives texture painting from single dabs up to brushes that follow a world position or a finger,
 * and compares the texels with values worked out by hand. The fixtures build quads in a test
 * world, stamp dabs or step frames, then read back the painted copy of the texture. Counters
 * listen to the same surfaces, and their running totals are held against a fresh count. The
 * expected positions rest on a unit quad whose uv runs from 0 to 1 and on texel centres at half
 * coordinates, so texel 16 has its centre at 16.5.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/paint/change_counter.h"
#include "engine/paint/channel_counter.h"
#include "engine/paint/nearby_hit_painter.h"
#include "engine/paint/paintable.h"
#include "engine/paint/pointer_brush.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"

namespace engine {
namespace {

const Color32 kWhite{255, 255, 255, 255};
const Color32 kRed{255, 0, 0, 255};

// Base of the fixtures here: it hands out paintables living in `tw` and owns the source textures
// they were copied from.
class PaintTest : public ::testing::Test {
protected:
    // A paintable of `w` x `h` texels copied from `pixels`, on a quad.
    Paintable* SurfaceOf(int w, int h, const std::vector<Color32>& pixels) {
        // The object stays inactive until mesh and texture are in place, because enabling a
        // Paintable copies the material's texture at once and keeps that copy. Activated earlier,
        // the surface would start from the fill colour instead of `pixels`.
        auto tex = std::make_shared<Texture2D>(w, h);
        tex->WritePixels(pixels, w, h);
        // The material is given a bare pointer, so this list holds the ownership that keeps the
        // source alive after the helper returns.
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
    // Asks `at` for one colour per texel, row 0 first. Row 0 is the bottom of the image, which is
    // why `y < 4` below means the lower half.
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
    // Counts exact matches, so a texel that a soft dab left halfway to `c` is not included.
    static int CountColour(Paintable* p, const Color32& c) {
        int n = 0;
        for (const auto& px : p->texture()->pixels()) n += px == c;
        return n;
    }
    // Opacity, hardness and mode keep Dab's defaults. The tests with a hard rim rely on those
    // painting at full strength right up to the circle.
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
    // The copy has to be another object than the authored texture, or dabs would write into the
    // source that is compared at the end.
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
    // No material texture was set, so the size comes from the default of `_size` and the white
    // from the default of `_fillColor`.
    EXPECT_EQ(p->width(), 256);
    EXPECT_EQ(p->texture()->GetPixel32(3, 3), kWhite);
}

TEST_F(PaintTest, AHardDabPaintsTheTexelsWhoseCentreIsInsideItsCircle) {
    Paintable* p = White(32);
    const PaintRect rect = p->Stamp(RedDab({0.5f, 0.5f}, 4));  // centre (16, 16), radius 4 texels
    int inside = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // The offsets are odd multiples of a half, and two odd squares cannot add up to 64, so
            // no centre lies exactly on the circle and the comparison has no borderline texel.
            const float dx = x + 0.5f - 16, dy = y + 0.5f - 16;
            const bool in = dx * dx + dy * dy < 16;
            inside += in;
            EXPECT_EQ(p->texture()->GetPixel32(x, y), in ? kRed : kWhite) << x << "," << y;
        }
    EXPECT_EQ(CountColour(p, kRed), inside);
    // Minimums are inclusive and maximums exclusive: texels 12 to 19 are painted. Texel 12 has its
    // centre 3.5 from the middle, texel 11 would be at 4.5 and outside.
    EXPECT_EQ(rect.xMin, 12);
    EXPECT_EQ(rect.xMax, 20);
    EXPECT_EQ(rect.yMin, 12);
    EXPECT_EQ(rect.yMax, 20);
    // Again on the same spot: nothing to change, no rectangle, no upload.
    const uint64_t v = p->texture()->version();
    EXPECT_TRUE(p->Stamp(RedDab({0.5f, 0.5f}, 4)).empty());
    // Stamp asks for the mutable pixels before it knows whether a texel will change, so this also
    // pins that asking alone leaves the version as it was.
    EXPECT_EQ(p->texture()->version(), v);
}

TEST_F(PaintTest, DabsAtTheEdgeAreClippedAndOffTheImageDoNothing) {
    Paintable* p = White(16);
    // The centre sits on the image corner, so the circle would start at texel -3 and has to be cut
    // at 0.
    const PaintRect corner = p->Stamp(RedDab({0, 0}, 3));
    EXPECT_EQ(corner.xMin, 0);
    EXPECT_EQ(corner.yMin, 0);
    EXPECT_EQ(p->texture()->GetPixel32(0, 0), kRed);
    // uv 3 on 16 texels puts the centre at 48, and a radius of 3 reaches back only to 45, past the
    // last column. The radius of 0 on the next line is turned away before any texel is looked at.
    EXPECT_TRUE(p->Stamp(RedDab({3, 3}, 3)).empty());
    EXPECT_TRUE(p->Stamp(RedDab({0.5f, 0.5f}, 0)).empty());
}

TEST_F(PaintTest, SoftDabsReachTheirColourExactly) {
    Paintable* p = White(16);
    Dab d = RedDab({0.5f, 0.5f}, 3);
    // Green runs 255, 204, 163, 130 and so on, losing a rounded fifth of what is left. Near the
    // end a fifth of 2 rounds to 0, so without the minimum step of 1 the texel would stick at 2
    // and not reach red.
    d.opacity = 0.2f;
    p->Stamp(d);
    const Color32 once = p->texture()->GetPixel32(8, 8);
    EXPECT_NE(once, kWhite);
    EXPECT_NE(once, kRed);
    // Green needs 23 dabs to get to 0, so the 41 in total leave room to spare.
    for (int i = 0; i < 40; ++i) p->Stamp(d);
    EXPECT_EQ(p->texture()->GetPixel32(8, 8), kRed);
}

TEST_F(PaintTest, AFadingEdgeChangesTheRimLessThanTheCentre) {
    Paintable* p = White(32);
    Dab d = RedDab({0.5f, 0.5f}, 8);
    // Full strength reaches 8 * 0.25 = 2 texels out, then falls in a straight line to nothing at
    // 8.
    d.hardness = 0.25f;
    p->Stamp(d);
    EXPECT_EQ(p->texture()->GetPixel32(16, 16), kRed);
    // Its centre is about 6.52 from the middle, giving a strength of (8 - 6.52) / 6, about 0.25.
    // Green therefore drops from 255 to about 192, strictly between the two ends.
    const Color32 rim = p->texture()->GetPixel32(22, 16);  // 6.5 texels out
    EXPECT_GT(rim.g, 0);
    EXPECT_LT(rim.g, 255);
}

TEST_F(PaintTest, ErasingBringsBackTheFirstImage) {
    std::vector<Color32> px(16 * 16);
    // Each texel gets its own colour, so a value brought back from the wrong position would show
    // up as a difference.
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
    // Subscribed after the dab above, so only Clear is heard. An area of 256 is the whole 16 x 16
    // image, which is the rectangle Clear reports however few texels differ.
    p->Changed.Add([&](const PaintRect& r) { raised += r.area() == 256; });
    p->Clear();
    EXPECT_EQ(p->texture()->pixels(), px);
    EXPECT_EQ(raised, 1);
}

// A quad showing `texture`, its paintable erasing to `erasesTo`.
GameObject* ShirtLike(const std::string& name, const std::string& texture,
                      const std::string& erasesTo) {
    // Going through a template matters here: `_erasesTo` is then read by Reflect, which is where
    // an unknown texture name is checked.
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
    // Guards the comparison below: if both images were equal, erasing to the wrong one would go
    // unnoticed.
    ASSERT_NE(s->erased(), s->original());
    Dab wipe;
    wipe.uv = {0.5f, 0.5f};
    // Large enough that the whole image lies inside the circle, so the result can be compared with
    // `erased()` texel for texel.
    wipe.radius = 1000;
    wipe.mode = PaintMode::Erase;
    s->Stamp(wipe);
    EXPECT_EQ(s->texture()->pixels(), s->erased());
    EXPECT_EQ(CountColour(s, lipstick), 0);
    // Clear and Erase have different goals: Clear returns to the first image, lipstick included,
    // while Erase goes to the clean one.
    s->Clear();
    EXPECT_EQ(s->texture()->pixels(), s->original());

    // A name that finds no texture is reported, and erasing falls back to the first image.
    testing::ExpectError missing("no texture \"no_clean_shirt\"");
    auto* fallback =
        ShirtLike("fallback", "shirtcleaning_shirt", "no_clean_shirt")->GetComponent<Paintable>();
    // The erased image begins as a copy of the first one and is overwritten only when the named
    // texture loads, so a bad name leaves the copy.
    EXPECT_EQ(fallback->erased(), fallback->original());
    // The name is looked up in the field check and again when the texture is built, but the
    // mistake should be reported once.
    EXPECT_EQ(missing.seen(), 1);
}

TEST_F(PaintTest, TheLocalMaskLimitsWherePaintLandsAndItsChannelCanBeSwapped) {
    Paintable* p = White(16);
    // Alpha: the left half; red: the bottom half.
    auto mask = MaskTexture(8, 8, [](int x, int y) {
        return Color32{uint8_t(y < 4 ? 255 : 0), 0, 0, uint8_t(x < 4 ? 255 : 0)};
    });
    p->SetMask(mask.get(), MaskChannel::Alpha);
    // From the centre (8, 8) the farthest texel centre is about 10.6 away, so a radius of 20
    // covers everything and only the mask shapes the result. The 8 x 8 mask is stretched over 16 x
    // 16 texels, so its column 4 becomes column 8.
    p->Stamp(RedDab({0.5f, 0.5f}, 20));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(p->texture()->GetPixel32(x, y), x < 8 ? kRed : kWhite) << x << "," << y;

    // Swapping the mask does not touch paint already laid down, so the left half must be cleaned
    // before the bottom half can be judged.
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
    // Surface and reference are set while the object is inactive, so the count taken on enabling
    // already uses both.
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
    // A chequerboard of 8 x 8 texel squares: half the surface counts, and most dabs of this size
    // cross square borders, where a wrongly masked running count would drift.
    auto mask = MaskTexture(64, 64, [](int x, int y) {
        return Color32{0, 0, 0, uint8_t((x / 8 + y / 8) % 2 ? 255 : 0)};
    });
    masked->SetMask(mask.get(), MaskChannel::Alpha);
    // The fixed seed repeats the same dabs on each run with a given standard library, so a failure
    // can be reproduced.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(0, 1), rad(1, 12);
    for (int i = 0; i < 120; ++i) {
        Dab d = RedDab({u(rng), u(rng)}, rad(rng));
        d.opacity = u(rng);
        d.hardness = u(rng);
        // Erasing, and painting white on the next line, move texels back toward the reference, so
        // the running count has to fall as well as rise. When both apply, as at i = 14, Erase wins
        // because Stamp then ignores the colour.
        if (i % 3 == 2) d.mode = PaintMode::Erase;
        if (i % 5 == 4) d.color = Color(1, 1, 1, 1);
        p->Stamp(d);
    }
    // Read before Recount, which replaces the running totals with the fresh ones they are compared
    // against.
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
        // The counter lives in a world scoped to this case, while the surface belongs to the
        // fixture's world.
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
    // A dab of radius 2 centred on a texel corner covers 12 texels. The one at uv 0.75 further
    // down covers 12 others, which is why the final count is exactly twice this one.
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
    // The dab made while disabled raised no update, so the count can be right only if enabling
    // looks at the whole surface again.
    EXPECT_EQ(c->count(), 2 * first);

    // One that was never enabled reads 0.
    GameObject* idle = tw.Make("Idle");
    idle->SetActive(false);
    auto* never = idle->AddComponent<ChangeCounter>();
    never->SetPaintable(p);
    // Switched off before the object is activated, so the component does not go through an enable
    // and takes no first count.
    never->set_enabled(false);
    idle->SetActive(true);
    EXPECT_EQ(never->count(), 0);
}

TEST_F(PaintTest, ACounterOnADestroyedSurfaceStopsCleanly) {
    Paintable* p = White(16);
    ChangeCounter* c = CounterOn(tw, p);
    p->Stamp(RedDab({0.5f, 0.5f}, 3));
    const int n = c->count();
    // The surface goes away while the counter still refers to it. The count is expected to stay as
    // it was until the counter is enabled again, and that new count finds no surface and gives 0.
    DestroyImmediate(p->gameObject());
    tw.StepFrame();
    EXPECT_EQ(c->count(), n);
    c->set_enabled(false);
    c->set_enabled(true);
    EXPECT_EQ(c->count(), 0);
}

TEST_F(PaintTest, AMaskNamingNoTextureIsAContentError) {
    // Has to exist before Instantiate, since the error is raised while the template is being
    // built.
    testing::ExpectError missing("no texture \"no_such_mask\"");
    Content::AddTemplate("test/bad_mask.json",
                         Json::parse(R"({"template": {"name": "Surface", "components": [
                             {"type": "MeshRenderer", "fields": {"mesh": "Quad"}},
                             {"type": "Paintable", "fields": {
                                 "_mask": {"texture": "no_such_mask", "channel": "Red"}}}]}})"));
    Content::Instantiate(TemplateRef{"test/bad_mask.json"});
    EXPECT_EQ(missing.seen(), 1);
}

// Adds brushes that work from a world position. A test either calls HitNow for a single dab or
// enables the brush and steps frames.
class PainterTest : public PaintTest {
protected:
    NearbyHitPainter* Brush(const Vector3& at, float radius, float reach) {
        auto* b = tw.MakeWith<NearbyHitPainter>("Brush");
        b->transform()->set_position(at);
        b->radius = radius;
        b->reach = reach;
        b->color = Color(1, 0, 0, 1);
        // Disabled before any frame is stepped, so the surface changes only when a test calls
        // HitNow or enables the brush itself.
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
    // The quad lies at z = 0, so the brush is 0.2 away and within its reach of 0.5. Its world
    // radius becomes 0.125 * 32 = 4 texels.
    NearbyHitPainter* b = Brush({0.5f, -0.5f, -0.2f}, 0.125f, 0.5f);
    ASSERT_EQ(b->HitNow(), p);
    // (0.5, -0.5) on the quad is uv (0.75, 0.25): texel (48, 16), radius 4 texels.
    EXPECT_EQ(p->texture()->GetPixel32(48, 16), kRed);
    EXPECT_EQ(p->texture()->GetPixel32(51, 16), kRed);
    // Texel 51 has its centre 3.5 texels across from the middle of the dab and is inside; texel 53
    // is at 5.5 and outside.
    EXPECT_EQ(p->texture()->GetPixel32(53, 16), kWhite);
    // The mirrored position, which would be red if u and v were exchanged.
    EXPECT_EQ(p->texture()->GetPixel32(16, 48), kWhite);
    const int stamped = CountColour(p, kRed);
    // The area of the circle is about 50 texels; the margin of 8 allows for whole texels along the
    // rim.
    EXPECT_NEAR(stamped, 3.14159 * 16, 8);

    // Beside the quad the nearest point is on its edge.
    p->Clear();
    // The quad ends at x = 1, so the nearest point is 0.3 away at uv (1, 0.5). The dab is centred
    // on the right border and its inner half lands on the image.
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
    // Now well within reach, so the surface being inactive is the only reason left for a miss.
    b->transform()->set_position({0, 0, -0.1f});
    EXPECT_EQ(b->HitNow(), nullptr) << "an inactive surface is not painted";
}

TEST_F(PainterTest, TheNearerOfTwoSurfacesIsPainted) {
    // The farther surface is made first and so is listed first. The brush is 0.4 from it and 0.2
    // from the other, both within reach, so taking the first hit instead of the nearest would
    // fail.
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
        // The quad is 1 unit wide, so x = -0.4 is u = 0.1 and texel 6, and the last stop at x =
        // 0.4 is u = 0.9 and texel 57. Neighbouring stops are 6.4 texels apart.
        const int x = int((0.1f + 0.1f * i) * 64);
        EXPECT_EQ(p->texture()->GetPixel32(x, 32), kRed) << i;
    }
    b->set_enabled(false);
    // This would paint around v = 0.9, row 57, if the brush still ran.
    b->transform()->set_position({0, 0.4f, -0.05f});
    tw.StepFrame();
    EXPECT_EQ(p->texture()->GetPixel32(32, 57), kWhite);
}

TEST_F(PainterTest, ErasingWithTheBrushRestoresTheSurface) {
    Paintable* p = Quad({0, 0, 0}, 1);
    NearbyHitPainter* b = Brush({0, 0, -0.05f}, 0.2f, 0.2f);
    b->HitNow();
    ASSERT_GT(CountColour(p, kRed), 0);
    // Same place and radius as the red dab, so erasing covers exactly the texels that were
    // painted.
    b->mode = PaintMode::Erase;
    b->HitNow();
    EXPECT_EQ(CountColour(p, kRed), 0);
}

// A counter of `channel` over `p`.
ChannelCounter* ChannelOn(testing::TestWorld& tw, Paintable* p,
                          MaskChannel channel = MaskChannel::Alpha) {
    GameObject* go = tw.Make("Channel");
    // Inactive until surface and channel are set, so the first sum is taken over the right
    // channel.
    go->SetActive(false);
    auto* c = go->AddComponent<ChannelCounter>();
    c->SetPaintable(p);
    c->SetChannel(channel);
    go->SetActive(true);
    return c;
}

// White but fully transparent: its alpha starts empty and its colour channels full, so a red dab
// raises alpha, lowers green and leaves red alone.
const Color32 kClear{255, 255, 255, 0};

TEST_F(PaintTest, TheChannelRatioFollowsKnownDabs) {
    Paintable* p = SurfaceOf(32, 32, std::vector<Color32>(32 * 32, kClear));
    ChannelCounter* alpha = ChannelOn(tw, p);
    ChannelCounter* green = ChannelOn(tw, p, MaskChannel::Green);
    EXPECT_FLOAT_EQ(alpha->ratio(), 0.f);
    EXPECT_FLOAT_EQ(green->ratio(), 1.f);

    // A hard opaque red dab of radius 4 texels at the centre: its texels go to alpha 255, green 0.
    p->Stamp(RedDab({0.5f, 0.5f}, 4));
    int inside = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const float dx = x + 0.5f - 16, dy = y + 0.5f - 16;
            inside += dx * dx + dy * dy < 16;
        }
    ASSERT_GT(inside, 0);
    // Each painted texel goes the whole way from 0 to 255, so the ratio is simply the painted
    // share of the 32 * 32 = 1024 texels.
    EXPECT_FLOAT_EQ(alpha->ratio(), inside / 1024.f);
    EXPECT_FLOAT_EQ(green->ratio(), 1.f - inside / 1024.f);

    // Everything opaque, then erased back to the clear first image.
    p->Stamp(RedDab({0.5f, 0.5f}, 100));
    EXPECT_FLOAT_EQ(alpha->ratio(), 1.f);
    // Off centre on purpose, but with a radius of 100 on a 32 texel image it still covers
    // everything.
    Dab erase = RedDab({0.25f, 0.5f}, 100);
    erase.mode = PaintMode::Erase;
    p->Stamp(erase);
    EXPECT_FLOAT_EQ(alpha->ratio(), 0.f);

    // Half strength over the whole image: every texel moves to alpha 128.
    Dab half = RedDab({0.5f, 0.5f}, 100);
    // Alpha moves by 255 * 0.5 + 0.5 = 128 after rounding, which is where the 128 / 255 below
    // comes from.
    half.opacity = 0.5f;
    p->Stamp(half);
    EXPECT_FLOAT_EQ(alpha->ratio(), 128.f / 255.f);
    p->Clear();
    EXPECT_FLOAT_EQ(alpha->ratio(), 0.f);
}

TEST_F(PaintTest, ARatioKeptPerDabEqualsAFreshSum) {
    std::vector<Color32> px(64 * 64);
    // The product wraps at 256, and as 7 is odd the alphas run through all 256 values, 16 times
    // each over the 4096 texels. Dabs therefore meet every starting alpha.
    for (size_t i = 0; i < px.size(); ++i) px[i] = Color32{255, 255, 255, uint8_t(i * 7)};
    Paintable* p = SurfaceOf(64, 64, px);
    ChannelCounter* c = ChannelOn(tw, p);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(0, 1), rad(1, 12);
    for (int i = 0; i < 150; ++i) {
        Dab d = RedDab({u(rng), u(rng)}, rad(rng));
        // A random target alpha makes painting lower some texels and raise others, so the running
        // sum is pushed both ways.
        d.color = Color(1, 0, 0, u(rng));
        d.opacity = u(rng);
        d.hardness = u(rng);
        if (i % 3 == 2) d.mode = PaintMode::Erase;
        p->Stamp(d);
    }
    const float kept = c->ratio();
    c->Recount();
    EXPECT_FLOAT_EQ(kept, c->ratio());
    // A third figure, added up here without the counter, so that a mistake shared by the kept sum
    // and Recount would still be caught.
    int64_t sum = 0;
    for (const auto& t : p->texture()->pixels()) sum += t.a;
    EXPECT_FLOAT_EQ(kept, float(double(sum) / (64.0 * 64 * 255)));
}

TEST_F(PaintTest, AChannelCounterUpdatesOnlyOnChangeAndHoldsWhileDisabled) {
    Paintable* p = SurfaceOf(16, 16, std::vector<Color32>(256, kClear));
    ChannelCounter* c = ChannelOn(tw, p);
    int updates = 0;
    c->OnUpdated.Add([&] { ++updates; });
    p->Stamp(RedDab({0.25f, 0.5f}, 2));
    const float first = c->ratio();
    EXPECT_GT(first, 0.f);
    EXPECT_EQ(updates, 1);
    p->Stamp(RedDab({0.25f, 0.5f}, 2));  // no texel changes
    EXPECT_EQ(updates, 1);
    // Red over red with only the alpha of the reading left alone: no update either.
    ChannelCounter* red = ChannelOn(tw, p, MaskChannel::Red);
    // The surface changes under both counters, but only alpha and the green and blue channels
    // move, so the counter of red has nothing to report while the one of alpha does.
    int redUpdates = 0;
    red->OnUpdated.Add([&] { ++redUpdates; });
    p->Stamp(RedDab({0.75f, 0.5f}, 2));
    EXPECT_EQ(redUpdates, 0) << "white to red keeps the red channel full";
    EXPECT_EQ(updates, 2);

    c->set_enabled(false);
    const float held = c->ratio();
    EXPECT_FLOAT_EQ(held, 2 * first);
    // The three dabs of this test touch no common texel and cover equally many, so enabling again
    // must give three times the first ratio.
    p->Stamp(RedDab({0.5f, 0.25f}, 2));
    EXPECT_FLOAT_EQ(c->ratio(), held);
    EXPECT_EQ(updates, 2);
    c->set_enabled(true);
    EXPECT_FLOAT_EQ(c->ratio(), 3 * first);

    GameObject* idle = tw.Make("Idle");
    idle->SetActive(false);
    auto* never = idle->AddComponent<ChannelCounter>();
    never->SetPaintable(p);
    never->set_enabled(false);
    idle->SetActive(true);
    EXPECT_FLOAT_EQ(never->ratio(), 0.f);
}

// A camera 5 units before the origin looking along +z at a 2 x 2 quad of 64 x 64 texels (32 a
// world unit), covered opaque over a clear first image, so erasing shows as alpha 0.
class PointerBrushTest : public PaintTest {
protected:
    // The brush is not handed the camera. The tests depend on it finding this one, and the
    // NoCamera case below switches it off.
    void SetUp() override {
        cam = tw.MakeWith<Camera>("Main Camera");
        cam->gameObject()->set_tag("MainCamera");
        cam->transform()->set_position({0, 0, -5});
        surface = Covered({0, 0, 0});
        brush = tw.MakeWith<PointerBrush>("Brush");
        brush->radius = 0.125f;  // 4 texels
    }
    Paintable* Covered(const Vector3& at) {
        Paintable* p = SurfaceOf(64, 64, std::vector<Color32>(64 * 64, kClear));
        p->transform()->set_position(at);
        p->transform()->set_localScale({2, 2, 1});
        // Paints every texel opaque red, which differs from the clear first image in alpha, so
        // erased texels can be told by alpha alone.
        p->Stamp(RedDab({0.5f, 0.5f}, 1000));
        return p;
    }
    Vector2 ScreenOf(const Vector3& world) const {
        const Vector3 s = cam->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // One event, then one frame in which the brush sees it. Two calls are therefore two positions
    // in consecutive frames.
    void Touch(TouchPhase phase, const Vector3& world) {
        Input::InjectTouch(0, phase, ScreenOf(world));
        tw.StepFrame();
    }
    // Counts alpha 0 exactly, so a texel that is only partly erased is not included.
    static int Cleared(Paintable* p) {
        int n = 0;
        for (const auto& px : p->texture()->pixels()) n += px.a == 0;
        return n;
    }
    uint8_t AlphaAt(int x, int y) const { return surface->texture()->GetPixel32(x, y).a; }

    Camera* cam = nullptr;
    Paintable* surface = nullptr;
    PointerBrush* brush = nullptr;
};

TEST_F(PointerBrushTest, AFingerErasesUnderItselfAndTheRatioFollows) {
    ChannelCounter* alpha = ChannelOn(tw, surface);
    ASSERT_FLOAT_EQ(alpha->ratio(), 1.f);
    // World (0.5, 0.5) on the quad is uv (0.75, 0.75): texel (48, 48).
    Touch(TouchPhase::Began, {0.5f, 0.5f, 0});
    EXPECT_EQ(AlphaAt(48, 48), 0);
    EXPECT_EQ(AlphaAt(50, 48), 0);
    EXPECT_EQ(AlphaAt(53, 48), 255);
    EXPECT_EQ(AlphaAt(16, 16), 255);
    const int erased = Cleared(surface);
    EXPECT_NEAR(erased, 3.14159 * 16, 8);
    // Erased texels drop from 255 to 0, so the ratio falls by their share of the 64 * 64 = 4096
    // texels.
    EXPECT_FLOAT_EQ(alpha->ratio(), 1.f - erased / 4096.f);

    // Lifted: the next frames erase nothing more.
    Touch(TouchPhase::Ended, {0.5f, 0.5f, 0});
    // Covers the surface again after the finger has lifted, so that anything erased by the
    // following frame would show.
    surface->Stamp(RedDab({0.5f, 0.5f}, 1000));
    tw.StepFrame();
    EXPECT_EQ(Cleared(surface), 0);
}

TEST_F(PointerBrushTest, TheTexelComesFromTheMeshUVsAtTheHit) {
    // Turned half a turn about its normal, the quad shows uv (0.25, 0.25) at world (0.5, 0.5).
    surface->transform()->set_eulerAngles({0, 0, 180});
    ASSERT_EQ(brush->PaintAt(ScreenOf({0.5f, 0.5f, 0})), surface);
    EXPECT_EQ(AlphaAt(16, 16), 0);
    EXPECT_EQ(AlphaAt(48, 48), 255);
}

TEST_F(PointerBrushTest, ASwipeWithinOneFrameErasesTheWholeStroke) {
    Touch(TouchPhase::Began, {-0.5f, 0, 0});
    // The two touches are 32 texels apart and each dab reaches 4, so dabs at the ends alone would
    // leave a gap from about texel 20 to 44.
    Touch(TouchPhase::Moved, {0.5f, 0, 0});
    for (int x = 16; x <= 48; ++x) EXPECT_EQ(AlphaAt(x, 32), 0) << x;
    EXPECT_EQ(AlphaAt(32, 40), 255);
}

// One case in which a press must erase nothing: `arrange` creates the condition, and `at` is the
// world point the finger aims for.
struct Untouched {
    const char* name;
    void (*arrange)(Camera* cam, Paintable* surface, PointerBrush* brush);
    Vector3 at;
};

class PointerBrushMissTest : public PointerBrushTest,
                             public ::testing::WithParamInterface<Untouched> {};

TEST_P(PointerBrushMissTest, NothingIsErased) {
    const Untouched& c = GetParam();
    // Projected before `arrange` runs, because that step may switch off the camera or move the
    // surface, and the press should stay at the original place on screen.
    const Vector2 screen = ScreenOf(c.at);
    c.arrange(cam, surface, brush);
    Input::InjectTouch(0, TouchPhase::Began, screen);
    tw.StepFrame();
    // A small move as well, so that the stroke between two positions is covered and not just the
    // first press.
    Input::InjectTouch(0, TouchPhase::Moved, screen + Vector2(5, 5));
    tw.StepFrame();
    EXPECT_EQ(Cleared(surface), 0);
}

// The lambdas capture nothing, which is what lets them convert to the plain function pointer in
// Untouched. The last one names each case after its `name` field.
INSTANTIATE_TEST_SUITE_P(
    WhenInactiveOrTheRayMisses, PointerBrushMissTest,
    ::testing::Values(
        Untouched{"InactiveBrush",
                  [](Camera*, Paintable*, PointerBrush* b) { b->gameObject()->SetActive(false); },
                  {0, 0, 0}},
        Untouched{"DisabledBrush",
                  [](Camera*, Paintable*, PointerBrush* b) { b->set_enabled(false); },
                  {0, 0, 0}},
        Untouched{"InactiveSurface",
                  [](Camera*, Paintable* s, PointerBrush*) { s->gameObject()->SetActive(false); },
                  {0, 0, 0}},
        Untouched{"BesideTheQuad", [](Camera*, Paintable*, PointerBrush*) {}, {1.3f, 0.2f, 0}},
        Untouched{"SurfaceBehindTheCamera",
                  [](Camera*, Paintable* s, PointerBrush*) {
                      // The camera stands at z = -5 looking along +z, so the quad's plane meets
                      // the line of the ray only at a negative distance, which Raycast rejects.
                      s->transform()->set_position({0, 0, -6});
                  },
                  {0, 0, 0}},
        Untouched{
            "NoCamera",
            [](Camera* cam, Paintable*, PointerBrush*) { cam->gameObject()->SetActive(false); },
            {0, 0, 0}}),
    [](const ::testing::TestParamInfo<Untouched>& info) { return std::string(info.param.name); });

TEST_F(PointerBrushTest, TheFirstSurfaceAlongTheRayIsErasedUnlessOneIsSet) {
    // Directly behind the other quad as seen from the camera, so a ray through the middle crosses
    // both.
    Paintable* behind = Covered({0, 0, 1});
    Touch(TouchPhase::Began, {0, 0, 0});
    Touch(TouchPhase::Ended, {0, 0, 0});
    EXPECT_GT(Cleared(surface), 0);
    EXPECT_EQ(Cleared(behind), 0);

    surface->Stamp(RedDab({0.5f, 0.5f}, 1000));
    // With a surface set, the nearer quad no longer takes the dab even though it still stands in
    // front.
    brush->SetSurface(behind);
    Touch(TouchPhase::Began, {0, 0, 0});
    EXPECT_EQ(Cleared(surface), 0);
    EXPECT_GT(Cleared(behind), 0);
}

}  // namespace
}  // namespace engine
