#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/frame_pacer.h"
#include "app/options.h"
#include "app/presentation.h"
#include "core/game/game_config.h"
#include "core/util/random.h"
#include "engine/audio/audio.h"
#include "engine/content/content.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/utc_clock.h"
#include "engine/core/world.h"
#include "engine/haptics/haptics.h"
#include "engine/net/http.h"
#include "engine/physics/pointer_raycaster.h"
#include "engine/prefs/player_prefs.h"
#include "engine/prefs/prefs_store.h"
#include "sdk/core/delivery.h"
#include "sdk/core/service_settings.h"
#include "sdk/mediation/mediation.h"
#include "sdk/records/service_records.h"
#include "sdk/remoteconfig/remote_config.h"
#include "services/boot/service_factory.h"

namespace {

uint32_t ClockSeed() {
    const auto ticks =
        static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return static_cast<uint32_t>(ticks ^ (ticks >> 32));
}

// The game starts from the services' boot scene when there is one, else from the main scene; a
// --scene file replaces both.
void StartGame(const app::Options& o, engine::World& world) {
    engine::Content::InstallSceneSource();
    if (!o.scene.empty()) return;
    for (const char* name : {"Boot", "boot", "Main", "main"}) {
        if (engine::Content::HasScene(name)) {
            world.LoadScene(name);
            return;
        }
    }
    engine::Log::Warning("No Boot or Main scene under {}; nothing to run", engine::Content::root());
}

// Lists the store as it is: a folder without one is reported and left as it was, a damaged
// store is reported, never moved aside.
int PrintPrefs(const std::string& dataDir) {
    const std::string path = dataDir + "/prefs.db";
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        std::fprintf(stderr, "app: no stored preferences in '%s' (no prefs.db)\n", dataDir.c_str());
        return 1;
    }
    engine::PrefsStore::OpenOptions options;
    options.readOnly = true;
    auto store = engine::PrefsStore::Open(path, options);
    for (auto& e : store->All()) std::printf("%s=%s\n", e.key.c_str(), e.value.c_str());
    return 0;
}

// A window needs a display server; without one SDL would fail late with a message about
// something else.
bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* v = std::getenv(name);
        if (v && *v) return true;
    }
    return false;
}

// Appends every write of the store to `file` as it happens, one write() a line so that a killed
// process leaves whole lines: "W <key> <type>:<value>" (or "-" when deleted) per change, then
// "C" once the write is committed. The kill test reads it.
void TracePrefsWrites(const std::string& file) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        engine::Log::Error("can't write the prefs trace {}", file);
        return;
    }
    auto escape = [](const std::string& s) {
        std::string out;
        for (char c : s) {
            if (c == '\\')
                out += "\\\\";
            else if (c == '\n')
                out += "\\n";
            else if (c == ' ')
                out += "\\s";
            else
                out += c;
        }
        return out;
    };
    auto put = [fd](const std::string& line) {
        ssize_t written = ::write(fd, line.data(), line.size());
        (void)written;
    };
    engine::PrefsStore::WriteObserver observer;
    observer.changing = [put, escape](const std::string& key, const engine::PrefsStore::Entry* e) {
        put("W " + escape(key) + " " +
            (e ? std::to_string(int(e->type)) + ":" + escape(e->value) : std::string("-")) + "\n");
    };
    observer.committed = [put] { put("C\n"); };
    engine::PlayerPrefs::Store().set_write_observer(std::move(observer));
}

// The game keeps an order set before its start-up in place of the built-in one.
bool UseLevelOrder(const std::vector<std::string>& codes) {
    std::string text;
    for (const std::string& code : codes) text += (text.empty() ? "\"" : "\",\"") + code;
    GameConfig::LevelOrderParser(text + "\"");
    if (GameConfig::LevelOrder().size() == codes.size()) return true;
    std::fprintf(stderr, "app: --level-order: not a list of level codes\n");
    return false;
}

int RunHeadless(const app::Options& o, engine::World& world) {
    long frames = o.frames ? *o.frames : -1;
    double seconds = o.seconds ? *o.seconds : (o.frames ? -1.0 : 5.0);
    const app::FramePacer pacer(o.dt);
    long n = 0;
    while (true) {
        if (frames >= 0 && n >= frames) break;
        if (seconds >= 0 && world.time().unscaledTime >= seconds - 1e-9) break;
        world.Tick(o.dt);
        ++n;
        if (o.realtime)
            pacer.WaitForFrame(n);
        else
            // The fixed-step clock outruns the wall clock here, so a stand-in's answer from its
            // own thread is let in before the next frame, as it would be on a device, instead
            // of landing seconds of game time late (past the boot's deadline).
            sdk::JoinWorkers();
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
    if (!options->headless && options->checkContent.empty() && !options->printPrefs &&
        !HasDisplay()) {
        std::fprintf(stderr,
                     "app: no display found (DISPLAY and WAYLAND_DISPLAY are not set); "
                     "run with --headless\n");
        return 1;
    }
    if (!options->checkContent.empty())
        return engine::Content::CheckAndReport(options->checkContent) == 0 ? 0 : 1;

    std::string dataDir = options->dataDir.empty() ? app::DefaultDataDir() : options->dataDir;
    if (options->printPrefs) return PrintPrefs(dataDir);
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
        std::fprintf(stderr, "app: can't create the data folder '%s': %s\n", dataDir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    // A headless run may be someone's script or test: say where it leaves its files.
    if (options->headless && options->dataDir.empty())
        engine::Log::Info("Data folder: {} (choose another with --data-dir)", dataDir);

    engine::PlayerPrefs::Open(dataDir + "/prefs.db");
    sdk::ServiceRecords::SetDirectory(dataDir + "/service-records");
    sdk::RemoteConfig::SetDataDirectory(dataDir);
    // A person plays here, so the ads are placeholder screens to watch and close; a settings
    // file may still turn them off and script the shows.
    sdk::Mediation::Settings().screens = true;
    // Problems are reported like bad content; what was fine still applies.
    if (!options->serviceSettings.empty()) sdk::ServiceSettings::LoadFile(options->serviceSettings);
    if (const char* trace = std::getenv("BRAMBLE_PREFS_TRACE"); trace && *trace)
        TracePrefsWrites(trace);
    if (!options->levelOrder.empty() && !UseLevelOrder(options->levelOrder)) return 2;
    engine::Application::SetAbsoluteURL(options->deepLink);
    // Before anything reaches the services' root, which makes its services on first use.
    ServiceFactory::UseDevelopmentServices(options->devServices);
    if (options->devServices) engine::Log::Info("Services: development twins");
    engine::World world;
    // Every run plays differently unless asked to repeat one; the seed is logged for that.
    const uint32_t seed = options->seed ? *options->seed : ClockSeed();
    Utilities::Random::SetSeed(seed);
    ServiceFactory::SeedDevelopmentServices(seed);
    engine::Log::Info("Random seed {}{}", seed,
                      options->seed ? "" : " (from the clock; --seed repeats this run)");
    engine::InstallPhysicsPointerRaycaster();
    if (!options->headless) {
        // Headless runs keep the silent devices, so they behave the same on every machine.
        engine::Audio::OpenDevice();
        engine::Haptics::SelectDevice();
        // A window's frames follow real time, so its dates come from the device's clock.
        engine::UtcClock::UseSource(engine::UtcClock::Source::Wall);
    }
    StartGame(*options, world);
    int code = 1;
    if (app::WantsPresentation(*options)) {
        code = app::RunPresentation(*options, world);
    } else if (options->scene.empty() || app::LoadSceneFile(options->scene)) {
        code = RunHeadless(*options, world);
    }
    // Requests still running are dropped; one that hangs holds the exit for about a second.
    engine::net::ShutdownHttp();
    return code;
}
