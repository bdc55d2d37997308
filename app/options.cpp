/*
 * Turns the command line into an Options value or one error message, and supplies the help text
 * and the default data folder. Parsing is a single pass from left to right: each option fetches
 * its value through shared helpers, which check it and write the message when it is wrong. The
 * first problem ends the pass, and main prints the message and exits with 2. Each option is
 * checked on its own, so how options combine, and whether level codes exist, is settled by the
 * caller.
 */
#include "app/options.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

namespace app {
namespace {

// A plain decimal number: no NaN, no infinity, no hex, no spaces.
bool ParseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    // from_chars ignores the locale and skips no leading spaces. The general format has no hex, so
    // "0x10" stops after the 0 and fails the whole-text test below.
    auto [p, ec] = std::from_chars(text.data(), end, out, std::chars_format::general);
    // Each test stops something different: ec a text that is no number or is out of range, p ==
    // end trailing junk such as the x in "2x", and isfinite the "nan" and "inf" that from_chars
    // accepts. `out` may already be written when this returns false, so callers use it only on
    // success.
    return ec == std::errc() && p == end && std::isfinite(out);
}

// Reads a whole decimal number that fills the entire text. "1.5" stops at the point and "1e3" at
// the e, so both fail, and twenty nines overflow long and fail through ec. A minus sign is
// accepted, which leaves refusing negatives to the callers.
bool ParseCount(const std::string& text, long& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

}  // namespace

// On failure `error` is set and nothing is returned; on success `error` is left alone. An option
// given twice keeps its last value, and one not given keeps the default from Options. --help
// doesn't cut the pass short, so "--help --fast" is still refused.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        // Bound to the element, not to the index, so messages still name the option after value()
        // has moved i on.
        const std::string& a = args[i];
        // Takes the next argument and moves i onto it, so the loop's own step then passes it. The
        // argument is taken whatever it looks like: that is how "-1" reaches the range checks
        // instead of being read as an option.
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = fmt::format("{} needs {}", a, what);
                return std::nullopt;
            }
            return args[++i];
        };
        // A number in [min, max]; `above` makes min itself out of range.
        auto number = [&](const char* what, double min, double max, bool above, double& out) {
            auto v = value(what);
            if (!v) return false;
            // ParseNumber has to come first: a NaN would slip through the comparisons, which are
            // all false for it. With min 0, "0" passes for --seconds but is refused for --dt,
            // where `above` is set.
            if (!ParseNumber(*v, out) || out < min || (above && out == min) || out > max) {
                error = fmt::format("{} needs {} {} {} and at most {}, got '{}'", a, what,
                                    above ? "above" : "from", min, max, *v);
                return false;
            }
            return true;
        };
        // A file that is not a folder.
        auto file = [&](const char* what, std::string& out) {
            auto v = value(what);
            if (!v) return false;
            std::error_code ec;
            // With the error code this doesn't throw, and a path that doesn't exist is simply not
            // a folder. A missing file therefore passes here and is left to whoever opens it.
            if (std::filesystem::is_directory(*v, ec)) {
                error = fmt::format("{} needs {}, but '{}' is a folder", a, what, *v);
                return false;
            }
            out = *v;
            return true;
        };
        // Holds a number until it has passed its check, so a refused value never reaches the
        // options.
        double n = 0;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--realtime") {
            o.realtime = true;
        } else if (a == "--frames") {
            auto v = value("a frame count");
            if (!v) return std::nullopt;
            long count = 0;
            if (!ParseCount(*v, count) || count < 0 || count > kMaxFrames) {
                error =
                    fmt::format("--frames needs a whole number of frames from 0 to {}, got '{}'",
                                kMaxFrames, *v);
                return std::nullopt;
            }
            o.frames = count;
        } else if (a == "--seconds") {
            if (!number("a number of seconds", 0, kMaxSeconds, false, n)) return std::nullopt;
            o.seconds = n;
        } else if (a == "--dt") {
            if (!number("a frame time in seconds", 0, kMaxDt, true, n)) return std::nullopt;
            o.dt = n;
        } else if (a == "--seed") {
            auto v = value("a seed");
            if (!v) return std::nullopt;
            long seed = 0;
            // Read as long so that 4294967296 is seen as too large instead of wrapping to 0. The
            // braces refuse to compile where long can't hold UINT32_MAX.
            if (!ParseCount(*v, seed) || seed < 0 || seed > long{UINT32_MAX}) {
                error = fmt::format("--seed needs a whole number from 0 to {}, got '{}'",
                                    UINT32_MAX, *v);
                return std::nullopt;
            }
            o.seed = static_cast<uint32_t>(seed);
        } else if (a == "--data-dir") {
            auto v = value("a folder");
            if (!v) return std::nullopt;
            o.dataDir = *v;
        } else if (a == "--scene") {
            if (!file("a scene file", o.scene)) return std::nullopt;
        } else if (a == "--screenshot") {
            auto v = value("a PNG file name");
            if (!v) return std::nullopt;
            o.screenshot = *v;
        } else if (a == "--input") {
            if (!file("an input script", o.input)) return std::nullopt;
        } else if (a == "--service-settings") {
            if (!file("a service settings file", o.serviceSettings)) return std::nullopt;
        } else if (a == "--level-order") {
            auto v = value("level codes separated by commas");
            if (!v) return std::nullopt;
            // A second --level-order replaces the first instead of adding to it.
            o.levelOrder.clear();
            size_t from = 0;
            // Empty pieces are kept: "Ba,,Bc" gives "Ba", "" and "Bc", and an empty value gives
            // one empty code. The list is thus never empty once the option was given, which main
            // relies on to tell that it has an order to check.
            while (true) {
                const size_t comma = v->find(',', from);
                o.levelOrder.push_back(
                    v->substr(from, comma == std::string::npos ? std::string::npos : comma - from));
                if (comma == std::string::npos) break;
                from = comma + 1;
            }
        } else if (a == "--check-content") {
            auto v = value("a content folder");
            if (!v) return std::nullopt;
            o.checkContent = *v;
        } else if (a == "--deep-link") {
            auto v = value("a link");
            if (!v) return std::nullopt;
            o.deepLink = *v;
        } else if (a == "--print-prefs") {
            o.printPrefs = true;
        } else if (a == "--dev-services") {
            o.devServices = true;
        } else {
            // Bare words end up here too, and so does "--seed=1", since a value has to be an
            // argument of its own.
            error = fmt::format("unknown option '{}' (see --help)", a);
            return std::nullopt;
        }
    }
    return o;
}

// The limits and defaults in this text are typed out, not taken from kMaxFrames, kMaxSeconds and
// kMaxDt, so a change to one of those has to be repeated here.
std::string HelpText() {
    return R"(Usage: app [options]

Starts the game in a window. Options:
  --headless            run without a window, with a fixed frame time, and print the log
  --frames N            headless: stop after N frames (a whole number, at most 10000000)
  --seconds S           headless: stop after S seconds of game clock (default 5, at most 86400)
  --dt SECONDS          headless: the fixed frame time (default 1/60, above 0, at most 1)
  --realtime            headless: wait between frames as the window does, so a run takes its
                        game time on the wall clock and network replies and real-time deadlines
                        meet as on a device (the game clock stays fixed-step)
  --scene FILE          run this scene file instead of the game's boot scene
  --screenshot FILE     headless: write the last frame to FILE as PNG
  --input FILE          replay pointer input from a script; lines are
                          at <seconds> down|drag|up <x> <y> [finger]
                          at <seconds> tap <name-or-path, * as wildcard>
                          at <seconds> pause|resume   (the application leaves and returns)
                          at <seconds> link <url>     (a deep link reaches it)
                        a tap that finds nothing makes the run exit with 3 at its end
  --seed N              seed the game's random source with N, so a run can be repeated
                        (default: taken from the clock; the log names the seed used)
  --data-dir DIR        where preferences, logs and service records live
                        (default: $XDG_DATA_HOME/bramble or ~/.local/share/bramble); what the
                        outside-service stand-ins were asked goes to DIR/service-records/
  --service-settings FILE
                        script the outside-service stand-ins (outcomes, delays) from a JSON
                        file with a section per stand-in; bad keys are reported and skipped
  --level-order CODES   play these levels in this order, e.g. Ba,Bb,Bc, in place of the
                        built-in order (a code that is no level is reported and exits with 2)
  --deep-link URL       open the game with this link, as a phone does when a link in the
                        game's scheme (bramble:// unless the service settings' "deepLinks"
                        section sets "scheme") is followed
  --dev-services        run the publishing services on their offline development twins in
                        place of the production classes (remote configuration, the country
                        lookup and the tracking pixel run as usual): no ad, analytics,
                        attribution, crash-report, store or game-services stand-in is asked
  --print-prefs         print the stored preferences of the data folder as key=value and exit;
                        reads only: a damaged store is reported, never moved or changed
  --check-content DIR   load every content file under DIR, report all problems, exit non-zero
                        when there are any
  --help                this text
)";
}

// A variable that is set but empty counts as unset. XDG_DATA_HOME=/x gives /x/bramble whatever
// HOME says. Only the name is built here; main creates the folder.
std::string DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/bramble";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::string(h) + "/.local/share/bramble";
    // With neither variable the folder is relative, so it depends on where the program was
    // started.
    return "bramble-data";
}

}  // namespace app
