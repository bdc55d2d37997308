/*
 * Measures the cost of UI and animation work with Google Benchmark. Every benchmark first creates
 * its own test world, then builds its scene outside the timed loop, so the figures cover the
 * repeated work and not the set-up. The ray cast and mesh benchmarks share one canvas builder and
 * take the item count from the benchmark's argument. The animator benchmark steps whole frames
 * instead, with a counting sink beside each animator to take the clip events.
 */
#include <benchmark/benchmark.h>

#include "engine/anim/animator.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/testing/test_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"

namespace {
using namespace engine;

// Receives the animators' events.
class BenchSink : public Behaviour {
    ENGINE_COMPONENT(BenchSink)
public:
    int count = 0;
    void OnAnimEvent(std::string) { ++count; }
    // The clip events in BM_AnimatorFrame name their target by string, so this name has to match
    // the one written there.
    static void RegisterOperations(Operations<BenchSink>& ops) { ops.Add("OnAnimEvent", &BenchSink::OnAnimEvent); }
};
ENGINE_REGISTER_COMPONENT(BenchSink);

// A screen of `n` buttons-sized images in a grid, some nested in panels.
Canvas* BuildCanvas(int n) {
    Screen::SetSize(450, 800);
    auto* canvas = GameObject::CreateWithRect("Canvas")->AddComponent<Canvas>();
    GameObject* panel = canvas->gameObject();
    for (int i = 0; i < n; ++i) {
        // A new panel starts at i = 0, 10, 20 and so on, so 50 items make five panels of ten.
        if (i % 10 == 0) {
            panel = GameObject::CreateWithRect("Panel", canvas->transform());
            // Anchors in opposite corners with no extra size stretch the panel over its whole
            // parent.
            static_cast<RectTransform*>(panel->transform())->set_anchorMin({0, 0});
            static_cast<RectTransform*>(panel->transform())->set_anchorMax({1, 1});
            static_cast<RectTransform*>(panel->transform())->set_sizeDelta({0, 0});
        }
        auto* go = GameObject::CreateWithRect("Item", panel->transform());
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->set_sizeDelta({40, 40});
        // The remainder gives the column and the integer quotient the row: i = 23 is column 3, row
        // 2, at x = -65, y = -290.
        rt->set_anchoredPosition({float(i % 10) * 45 - 200, float(i / 10) * 45 - 380});
        auto* img = go->AddComponent<Image>();
        img->type = i % 3 == 0 ? Image::Type::Filled : Image::Type::Simple;
        img->set_fillAmount(0.7f);
    }
    return canvas;
}

// The UI ray cast under one finger (what the event system does per finger and frame).
void BM_RaycastUnderFinger(benchmark::State& state) {
    testing::TestWorld tw;
    BuildCanvas(int(state.range(0)));
    EventSystem* es = EventSystem::current();
    float x = 0;
    for (auto _ : state) {
        // The finger moves 7 units per cast and jumps back to 5 once past 440. Its highest value
        // is 446, so it stays inside the 450-wide screen while hitting different columns.
        x = x > 440 ? 5 : x + 7;
        benchmark::DoNotOptimize(es->Raycast({x, 400}));
    }
}
BENCHMARK(BM_RaycastUnderFinger)->Arg(50)->Arg(200);

// What the renderer asks of a canvas each frame: the draw list and every widget's triangles.
void BM_CanvasMeshes(benchmark::State& state) {
    testing::TestWorld tw;
    Canvas* canvas = BuildCanvas(int(state.range(0)));
    std::vector<UIVertex> tris;
    for (auto _ : state) {
        // Clearing keeps the vector's capacity, so later iterations do not time its growth again.
        tris.clear();
        for (Graphic* g : canvas->GraphicsInDrawOrder()) g->PopulateMesh(tris);
        benchmark::DoNotOptimize(tris.data());
    }
}
BENCHMARK(BM_CanvasMeshes)->Arg(50)->Arg(200);

// A frame with 100 animators, each a looping state with two events.
void BM_AnimatorFrame(benchmark::State& state) {
    testing::TestWorld tw;
    auto c = std::make_shared<AnimatorController>();
    AnimationClip clip;
    clip.name = "loop";
    clip.length = 0.5f;
    clip.loop = true;
    clip.events = {{0.1f, "OnAnimEvent", "a", 0, 0}, {0.3f, "OnAnimEvent", "b", 0, 0}};
    c->clips.push_back(clip);
    AnimatorState s;
    s.name = "Loop";
    // This refers to the clip's name, "loop", not to the state's own name, "Loop".
    s.clip = "loop";
    c->states.push_back(s);
    c->parameters.push_back({"Go", AnimatorControllerParameterType::Trigger, 0, 0, false});
    for (int i = 0; i < int(state.range(0)); ++i) {
        auto* go = GameObject::Create("Anim");
        go->AddComponent<BenchSink>();
        // One controller is shared by all the animators through the shared pointer.
        go->AddComponent<Animator>()->set_runtimeAnimatorController(c);
    }
    for (auto _ : state) tw.StepFrame();
}
BENCHMARK(BM_AnimatorFrame)->Arg(100);

// Switching one canvas off and on again among `n` enabled ones.
void BM_ToggleOneCanvasAmongMany(benchmark::State& state) {
    testing::TestWorld tw;
    Screen::SetSize(450, 800);
    for (int i = 0; i < int(state.range(0)); ++i)
        GameObject::CreateWithRect("Canvas")->AddComponent<Canvas>();
    Canvas* mine = GameObject::CreateWithRect("Mine")->AddComponent<Canvas>();
    for (auto _ : state) {
        // Switching off and on in one iteration leaves the canvas enabled, so every iteration
        // starts from the same state. The reported time covers both switches.
        mine->set_enabled(false);
        mine->set_enabled(true);
    }
}
BENCHMARK(BM_ToggleOneCanvasAmongMany)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
