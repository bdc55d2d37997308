// Cost of one dab on a 512 x 512 paintable watched by two change counters (one over the whole
// image, one through a mask): a radius-32 stamp with the counters kept per dab, beside the same
// stamp followed by a full recount of both, which is what counting every frame would cost.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/paint/change_counter.h"
#include "engine/paint/channel_counter.h"
#include "engine/paint/paintable.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/test_world.h"

namespace {

using namespace engine;

// A square paintable of side `n` on a quad, filled with `fill`.
struct Surface {
    testing::TestWorld tw;
    std::shared_ptr<Texture2D> image;
    Paintable* surface = nullptr;

    Surface(int n, Color32 fill) {
        image = std::make_shared<Texture2D>(n, n);
        image->WritePixels(std::vector<Color32>(size_t(n) * n, fill), n, n);
        GameObject* go = tw.Make("Surface");
        go->SetActive(false);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = PrimitiveType::Quad;
        r->material().set_mainTexture(image.get());
        surface = go->AddComponent<Paintable>();
        go->SetActive(true);
    }
    // A counter of type C on its own object, watching the surface.
    template <typename C>
    C* Watch(const char* name) {
        GameObject* go = tw.Make(name);
        go->SetActive(false);
        auto* c = go->AddComponent<C>();
        c->SetPaintable(surface);
        go->SetActive(true);
        return c;
    }
};

// Paints and erases in turn at spots across the image, so every dab changes texels.
Dab SpotDab(int i, Color color) {
    Dab d;
    d.uv = {0.1f + 0.8f * float((i * 37) % 97) / 97.f, 0.1f + 0.8f * float((i * 61) % 89) / 89.f};
    d.radius = 32;
    d.color = color;
    d.mode = (i / 97) % 2 ? PaintMode::Erase : PaintMode::Paint;
    return d;
}

struct Rig : Surface {
    std::shared_ptr<Texture2D> mask;
    ChangeCounter* whole = nullptr;
    ChangeCounter* masked = nullptr;

    Rig() : Surface(512, Color32{255, 255, 255, 255}) {
        const int n = 512;
        mask = std::make_shared<Texture2D>(n, n);
        std::vector<Color32> m(size_t(n) * n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) m[size_t(y) * n + x].a = ((x / 16 + y / 16) % 2) ? 255 : 0;
        mask->WritePixels(m, n, n);
        whole = Watch<ChangeCounter>("Counter");
        masked = Watch<ChangeCounter>("Counter");
        masked->SetMask(mask.get(), MaskChannel::Alpha);
    }
    Dab Next(int i) const { return SpotDab(i, Color(0.8f, 0.1f, 0.1f, 1)); }
};

void BM_Stamp32CountedPerDab(benchmark::State& state) {
    Rig rig;
    int i = 0;
    for (auto _ : state) {
        rig.surface->Stamp(rig.Next(i++));
        benchmark::DoNotOptimize(rig.whole->count() + rig.masked->count());
    }
}
BENCHMARK(BM_Stamp32CountedPerDab)->Unit(benchmark::kMicrosecond);

void BM_Stamp32ThenRecount(benchmark::State& state) {
    Rig rig;
    int i = 0;
    for (auto _ : state) {
        rig.surface->Stamp(rig.Next(i++));
        rig.whole->Recount();
        rig.masked->Recount();
        benchmark::DoNotOptimize(rig.whole->count() + rig.masked->count());
    }
}
BENCHMARK(BM_Stamp32ThenRecount)->Unit(benchmark::kMicrosecond);

// One erasing dab of radius 32 on a 1024 x 1024 paintable with an alpha ratio counter, the frame
// cost of a scratch-off surface (goal: under 20 us), beside the same dab followed by the full
// alpha sum that counting every frame would mean.
struct AlphaRig : Surface {
    ChannelCounter* alpha = nullptr;

    AlphaRig() : Surface(1024, Color32{255, 255, 255, 0}) {
        alpha = Watch<ChannelCounter>("Alpha");
    }
    Dab Next(int i) const { return SpotDab(i, Color(0.2f, 0.2f, 0.2f, 1)); }
};

void BM_Dab1024WithAlphaRatio(benchmark::State& state) {
    AlphaRig rig;
    int i = 0;
    for (auto _ : state) {
        rig.surface->Stamp(rig.Next(i++));
        benchmark::DoNotOptimize(rig.alpha->ratio());
    }
}
BENCHMARK(BM_Dab1024WithAlphaRatio)->Unit(benchmark::kMicrosecond);

void BM_Dab1024ThenAlphaRecount(benchmark::State& state) {
    AlphaRig rig;
    int i = 0;
    for (auto _ : state) {
        rig.surface->Stamp(rig.Next(i++));
        rig.alpha->Recount();
        benchmark::DoNotOptimize(rig.alpha->ratio());
    }
}
BENCHMARK(BM_Dab1024ThenAlphaRecount)->Unit(benchmark::kMicrosecond);

}  // namespace
