// Cost of drawing one 450 x 800 frame headless: the shipped first level with the frame read
// back (what --screenshot and the frozen-frame capture pay), 300 primitives under a sun with an
// overlay canvas of 50 widgets (images, filled bars, labels), and a 10,000-triangle scene.
#include <benchmark/benchmark.h>

#include <fstream>

#include "core/levels/mini_game_system_manager.h"
#include "engine/backend/sdl_backend.h"
#include "engine/content/content.h"
#include "engine/core/transform.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/testing/test_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

using namespace engine;

// Shared by both synthetic scenes, so their camera and light match. The camera stands at z = -16,
// 9 units up, and is pitched by 28 towards the objects, which start at z = 0.
void AddCameraAndSun() {
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->set_tag("MainCamera");
    camGo->transform()->set_position({0, 9, -16});
    camGo->transform()->set_eulerAngles({28, 0, 0});
    camGo->AddComponent<Camera>();
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->set_eulerAngles({50, -30, 0});
    RenderSettings::set_sun(sun->AddComponent<Light>());
}

void BuildScene() {
    AddCameraAndSun();
    // Cube is listed twice, so 300 objects give 100 cubes and 50 of each other kind.
    const PrimitiveType kinds[] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Cylinder,
                                   PrimitiveType::Capsule, PrimitiveType::Cube, PrimitiveType::Quad};
    for (int i = 0; i < 300; ++i) {
        GameObject* go = CreatePrimitive(kinds[i % 6]);
        // Three layers of 5 rows by 20 columns. The divisions are on integers and must stay inside
        // the casts: i = 137 gives column 17, layer 1 and row 6 % 5 = 1, so the position is (7.5,
        // 1.5, 2).
        go->transform()->set_position({float(i % 20) - 9.5f, 0.5f + float(i / 100), float((i / 20) % 5) * 2.f});
        go->transform()->set_eulerAngles({0, float(i * 17 % 360), 0});
        go->GetComponent<MeshRenderer>()->material().color = Color(0.3f + (i % 7) * 0.1f, 0.5f, 0.8f - (i % 5) * 0.1f);
    }

    GameObject* canvasGo = GameObject::CreateWithRect("Canvas");
    canvasGo->AddComponent<Canvas>();
    for (int i = 0; i < 50; ++i) {
        GameObject* w = GameObject::CreateWithRect("Widget" + std::to_string(i), canvasGo->transform());
        // The cast holds only because the widget was made with CreateWithRect.
        auto* rt = static_cast<RectTransform*>(w->transform());
        rt->set_sizeDelta({80, 30});
        // Five columns 85 apart and ten rows 40 apart, centred on the anchor. Widgets of 80 by 30
        // leave gaps of 5 and 10, so none overlap.
        rt->set_anchoredPosition({float(i % 5) * 85.f - 170.f, float(i / 5) * 40.f - 180.f});
        // In each row of five, the first three are plain images, the fourth a radial fill and the
        // fifth a label: 30, 10 and 10 in all.
        if (i % 5 == 4) {
            auto* t = w->AddComponent<Text>();
            t->set_text("关卡 " + std::to_string(i));
            t->fontSize = 18;
            t->alignment = TextAnchor::MiddleCenter;
        } else {
            auto* img = w->AddComponent<Image>();
            img->set_color(Color(1, 0.6f, 0.1f, 0.85f));
            if (i % 5 == 3) {
                img->type = Image::Type::Filled;
                img->fillMethod = Image::FillMethod::Radial360;
                img->set_fillAmount(0.7f);
            }
        }
    }
}

// Returns null once the benchmark is marked as skipped, so callers must check the result and
// return before drawing.
std::unique_ptr<SdlBackend> MakeBackend(benchmark::State& state) {
    auto backend = SdlBackend::Create(SdlBackend::Headless(450, 800));
    if (!backend) state.SkipWithError("no headless renderer");
    return backend;
}

// Called after the timing loop, so the counters show the renderer's stats as the last Present left
// them.
void Report(benchmark::State& state, SdlBackend& backend) {
    state.counters["triangles"] = backend.renderer().stats().triangles;
    state.counters["batches"] = backend.renderer().stats().batches;
    state.counters["uploads"] = backend.renderer().stats().uploads;
}

void BM_RenderFrame450x800(benchmark::State& state) {
    testing::TestWorld tw;
    auto backend = MakeBackend(state);
    if (!backend) return;
    BuildScene();
    tw.StepFrame();
    backend->Present();  // fonts and glyph textures are made once
    // The world is not stepped here, so each pass draws the same scene and only drawing is timed.
    for (auto _ : state) {
        backend->Present();
        benchmark::ClobberMemory();
    }
    Report(state, *backend);
}
BENCHMARK(BM_RenderFrame450x800)->Unit(benchmark::kMillisecond);

// Spheres in a grid in front of the camera, all facing it, about 10,000 triangles drawn.
void BM_RenderTenThousandTriangles(benchmark::State& state) {
    testing::TestWorld tw;
    auto backend = MakeBackend(state);
    if (!backend) return;
    AddCameraAndSun();
    const int perSphere = Mesh::Primitive(PrimitiveType::Sphere).triangleCount();
    // Rounds up, so the spheres hold at least 20,000 triangles together. With 300 per sphere this
    // would be 20299 / 300 = 67 spheres, or 20,100 triangles.
    const int spheres = (20000 + perSphere - 1) / perSphere;  // about half of each faces away
    for (int i = 0; i < spheres; ++i) {
        GameObject* go = CreatePrimitive(PrimitiveType::Sphere);
        // Layers of 12 by 6, so 72 spheres each, 1.5 apart in depth. For i = 100: column 4, row 8
        // % 6 = 2, layer 1, at (-1.5, 2.5, 1.5).
        go->transform()->set_position({float(i % 12) - 5.5f, 0.5f + float(i / 12 % 6), float(i / 72) * 1.5f});
        go->GetComponent<MeshRenderer>()->material().color = Color(0.4f + (i % 5) * 0.1f, 0.6f, 0.7f);
    }
    tw.StepFrame();
    // One untimed draw first, so that one-time setup is not measured.
    backend->Present();
    for (auto _ : state) {
        backend->Present();
        benchmark::ClobberMemory();
    }
    Report(state, *backend);
}
BENCHMARK(BM_RenderTenThousandTriangles)->Unit(benchmark::kMillisecond);

bool MiniGameRunning() { return Managers::MiniGameSystemManager::CurrentMiniGameManager() != nullptr; }

// The shipped main scene, stepped into its first level, then drawn and read back each time.
void BM_FirstLevelFrameWithReadBack(benchmark::State& state) {
    testing::TestWorld tw;
    auto backend = MakeBackend(state);
    if (!backend) return;
    PlayerPrefs::UseInMemory();
    std::ifstream in(Content::FilePath("scenes/main.json"));
    Json scene = Json::parse(in);
    // Only the first object of the scene file becomes the template, so whatever the level needs
    // must hang below it.
    Content::AddTemplate("bench/main_scene.json", {{"template", scene["objects"][0]}});
    Content::Instantiate(TemplateRef{"bench/main_scene.json"});
    int frames = 0;
    while (!MiniGameRunning() && frames++ < 600) tw.StepFrame();
    // The loop above also ends after 600 frames without a level, so the state is checked again
    // before anything is timed.
    if (!MiniGameRunning()) {
        state.SkipWithError("no minigame started");
        return;
    }
    tw.StepSeconds(2.0);  // the first customer at the desk
    backend->Present();
    for (auto _ : state) {
        backend->Present();
        int w = 0, h = 0;
        // The read back is inside the timed loop on purpose: a pass costs the draw plus fetching
        // its pixels.
        auto px = backend->ReadFrame(w, h);
        benchmark::DoNotOptimize(px.data());
    }
    Report(state, *backend);
}
BENCHMARK(BM_FirstLevelFrameWithReadBack)->Unit(benchmark::kMillisecond);

}  // namespace
