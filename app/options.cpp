#include "app/options.h"

#include <cstdlib>
#include <fmt/format.h>

namespace app {
namespace {

bool ParseNumber(const std::string& text, double& out) {
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end && *end == '\0' && !text.empty();
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = fmt::format("{} needs {}", a, what);
                return std::nullopt;
            }
            return args[++i];
        };
        auto number = [&](const char* what, double& out) {
            auto v = value(what);
            if (!v) return false;
            if (!ParseNumber(*v, out) || out < 0) {
                error = fmt::format("{} needs {}, got '{}'", a, what, *v);
                return false;
            }
            return true;
        };
        double n = 0;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            if (!number("a frame count", n)) return std::nullopt;
            o.frames = static_cast<long>(n);
        } else if (a == "--seconds") {
            if (!number("a number of seconds", n)) return std::nullopt;
            o.seconds = n;
        } else if (a == "--dt") {
            if (!number("a frame time in seconds", n) || n <= 0) {
                if (error.empty()) error = "--dt needs a frame time above 0";
                return std::nullopt;
            }
            o.dt = n;
        } else if (a == "--data-dir") {
            auto v = value("a folder");
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--scene") {
            auto v = value("a scene file");
            if (!v) return std::nullopt;
            o.scene = *v;
        } else if (a == "--screenshot") {
            auto v = value("a PNG file name");
            if (!v) return std::nullopt;
            o.screenshot = *v;
        } else if (a == "--input") {
            auto v = value("an input script");
            if (!v) return std::nullopt;
            o.input = *v;
        } else if (a == "--check-content") {
            auto v = value("a content folder");
            if (!v) return std::nullopt;
            o.checkContent = *v;
        } else if (a == "--print-prefs") {
            o.printPrefs = true;
        } else {
            error = fmt::format("unknown option '{}' (see --help)", a);
            return std::nullopt;
        }
    }
    return o;
}

std::string HelpText() {
    return R"(Usage: app [options]

Starts the game in a window. Options:
  --headless            run without a window, with a fixed frame time, and print the log
  --frames N            headless: stop after N frames
  --seconds S           headless: stop after S seconds of game clock (default 5)
  --dt SECONDS          headless: the fixed frame time (default 1/60)
  --scene FILE          run this scene file instead of the game's boot scene
  --screenshot FILE     headless: write the last frame to FILE as PNG
  --input FILE          replay pointer input from a script; lines are
                          at <seconds> down|drag|up <x> <y> [finger]
                          at <seconds> tap <name-or-path, * as wildcard>
  --data-dir DIR        where preferences, logs and service records live
                        (default: $XDG_DATA_HOME/bramble or ~/.local/share/bramble)
  --print-prefs         print the stored preferences of the data folder as key=value and exit
  --check-content DIR   load every content file under DIR, report all problems, exit non-zero
                        when there are any
  --help                this text
)";
}

std::string DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/bramble";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::string(h) + "/.local/share/bramble";
    return "bramble-data";
}

}  // namespace app
