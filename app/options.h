#pragma once
// Command-line options of the game executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Limits of the run-length options; beyond them a run is a mistake, not a long session.
inline constexpr long kMaxFrames = 10'000'000;
inline constexpr double kMaxSeconds = 86'400;  // a day of game clock
inline constexpr double kMaxDt = 1;

struct Options {
    bool headless = false;
    std::optional<long> frames;
    std::optional<double> seconds;
    double dt = 1.0 / 60.0;
    bool realtime = false;  // headless: wait between frames so the run keeps to the wall clock
    std::string dataDir;    // empty: the user's data directory
    std::string scene;      // a scene file to run instead of the game's boot scene
    std::string screenshot;
    std::string input;
    std::string serviceSettings;          // a JSON file scripting the outside-service stand-ins
    std::vector<std::string> levelOrder;  // level codes to play in place of the built-in order
    std::string checkContent;
    std::string deepLink;          // the link the application is opened with
    std::optional<uint32_t> seed;  // none: taken from the clock at start-up
    bool printPrefs = false;
    bool devServices = false;  // the services' offline development twins in place of production
    bool help = false;
};

// Returns nothing and fills `error` when the arguments can't be understood.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string HelpText();
// $XDG_DATA_HOME/bramble, else ~/.local/share/bramble, else ./bramble-data.
std::string DefaultDataDir();

}  // namespace app
