#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/presentation.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace {

int RunHeadless(const app::Options& o, engine::World& world) {
    long frames = o.frames ? *o.frames : -1;
    double seconds = o.seconds ? *o.seconds : (o.frames ? -1.0 : 5.0);
    long n = 0;
    while (true) {
        if (frames >= 0 && n >= frames) break;
        if (seconds >= 0 && world.time().unscaledTime >= seconds - 1e-9) break;
        world.Tick(o.dt);
        ++n;
    }
    engine::Log::Info("headless run: {} frames, {:.2f} s", n, world.time().unscaledTime);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::ParseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "app: %s\n", error.c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(app::HelpText().c_str(), stdout);
        return 0;
    }
    std::string dataDir = options->dataDir.empty() ? app::DefaultDataDir() : options->dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "app: can't create the data folder '%s': %s\n", dataDir.c_str(),
                     ec.message().c_str());
        return 1;
    }

    engine::World world;
    if (app::WantsPresentation(*options)) return app::RunPresentation(*options, world);
    return RunHeadless(*options, world);
}
