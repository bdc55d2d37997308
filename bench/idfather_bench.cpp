// Start-up of the shipped main scene up to the first IDFather level, and the frame cost while a
// man walks up to the desk and the buttons pop in.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

#include "core/levels/mini_game_system_manager.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/test_world.h"

namespace {

void AddMainScene() {
    std::ifstream in(engine::Content::FilePath("scenes/main.json"));
    engine::Json scene = engine::Json::parse(in);
    engine::Content::AddTemplate("bench/main_scene.json", {{"template", scene["objects"][0]}});
}

bool MiniGameRunning() {
    return Managers::MiniGameSystemManager::CurrentMiniGameManager() != nullptr;
}

// Each start reads the scene anew; the content files themselves are warm in the disk cache.
void BM_MainSceneToFirstMiniGame(benchmark::State& state) {
    for (auto _ : state) {
        auto tw = std::make_unique<engine::testing::TestWorld>();
        engine::PlayerPrefs::UseInMemory();
        AddMainScene();
        engine::Content::Instantiate(engine::TemplateRef{"bench/main_scene.json"});
        int frames = 0;
        while (!MiniGameRunning() && frames++ < 600) tw->StepFrame();
        if (!MiniGameRunning()) state.SkipWithError("no minigame started");
        // Tearing the world down is not part of the start-up.
        state.PauseTiming();
        tw.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MainSceneToFirstMiniGame)->Unit(benchmark::kMillisecond);

void BM_IDFatherFrame(benchmark::State& state) {
    engine::testing::TestWorld tw;
    engine::PlayerPrefs::UseInMemory();
    AddMainScene();
    engine::Content::Instantiate(engine::TemplateRef{"bench/main_scene.json"});
    int frames = 0;
    while (!MiniGameRunning() && frames++ < 600) tw.StepFrame();
    if (!MiniGameRunning()) state.SkipWithError("no minigame started");
    for (auto _ : state) tw.StepFrame();
}
BENCHMARK(BM_IDFatherFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
