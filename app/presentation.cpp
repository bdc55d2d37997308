#include "app/presentation.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/frame_pacer.h"
#include "engine/backend/backend.h"
#include "engine/backend/input_replay.h"
#include "engine/backend/sdl_backend.h"
#include "engine/content/content.h"
#include "engine/core/log.h"
#include "engine/sdl/sdl.h"
#include "sdk/core/delivery.h"

namespace app {

bool WantsPresentation(const Options& o) {
    return !o.headless || !o.screenshot.empty() || !o.input.empty();
}

bool LoadSceneFile(const std::string& path) {
    std::string file = path == "demo" ? std::string("scenes/demo.json") : path;
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec))
        file = std::filesystem::absolute(file, ec).string();
    return engine::Content::LoadSceneFile(file);
}

int RunPresentation(const Options& o, engine::World& world) {
    std::unique_ptr<engine::Backend> backend;
    if (!o.headless) {
        backend = engine::SdlBackend::Create(engine::SdlBackend::Options());
        if (!backend) return 1;  // the backend said why
    } else if (!o.screenshot.empty()) {
        backend = engine::SdlBackend::Create(engine::SdlBackend::Headless());
        if (!backend) return 1;
    } else {
        backend = std::make_unique<engine::NullBackend>();
    }

    std::optional<engine::InputReplay> replay;
    if (!o.input.empty()) {
        replay = engine::InputReplay::Load(o.input);
        if (!replay) return 2;
    }
    if (!o.scene.empty() && !LoadSceneFile(o.scene)) return 1;

    const long frames = o.frames ? *o.frames : -1;
    double seconds = o.seconds ? *o.seconds : -1.0;
    if (o.headless && !o.frames && !o.seconds)
        seconds = std::max(5.0, replay ? replay->endTime() + 0.5 : 0.0);

    const bool drawEveryFrame = !o.headless;
    const FramePacer pacer(o.dt);
    const Uint64 start = SDL_GetPerformanceCounter();
    const double ticksPerSecond = double(SDL_GetPerformanceFrequency());
    long n = 0;
    while (true) {
        if (frames >= 0 && n >= frames) break;
        if (seconds >= 0 && world.time().unscaledTime >= seconds - 1e-9) break;
        if (!backend->PumpEvents()) break;
        if (replay) replay->Inject(world, world.time().unscaledTime);
        world.Tick(o.dt);
        ++n;
        if (drawEveryFrame) {
            backend->Present();
            // The game clock is fixed-step; the window only waits so it runs at about real time.
            double due = n * o.dt;
            double now = double(SDL_GetPerformanceCounter() - start) / ticksPerSecond;
            if (due > now) SDL_Delay(Uint32((due - now) * 1000.0));
        } else if (o.realtime) {
            pacer.WaitForFrame(n);
        } else {
            // As in a plain headless run: the fixed-step clock outruns the wall clock, so the
            // stand-ins' worker answers are let in before the next frame. Otherwise the boot
            // waits out its deadline on the game clock and hands over at a different frame on
            // every run, and a script timed for the main scene lands in the boot scene.
            sdk::JoinWorkers();
        }
    }
    engine::Log::Info("{} run: {} frames, {:.2f} s", backend->name(), n, world.time().unscaledTime);
    if (!o.screenshot.empty()) {
        if (!drawEveryFrame) backend->Present();
        if (!backend->SaveScreenshot(o.screenshot)) return 1;
    }
    // A script whose taps miss did not play what it says: the run fails, after every line
    // that missed was reported.
    if (replay && replay->missedTaps() > 0) {
        engine::Log::Error("Input replay: {} tap line(s) found nothing to tap",
                           replay->missedTaps());
        return 3;
    }
    return 0;
}

}  // namespace app
