#pragma once
// Runs the game executable the way a user or a script does, for the app's own tests.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app::testing {

struct AppRun {
    int exitCode = -1;  // -1 when killed by a signal
    int signal = 0;
    std::string output;  // stdout and stderr together
};

struct AppLaunch {
    std::vector<std::string> args;
    // Set (or, with an empty value, removed) on top of the test's environment. DISPLAY,
    // WAYLAND_DISPLAY and SDL_VIDEODRIVER are removed unless given here.
    std::map<std::string, std::string> env;
    double timeoutSeconds = 60;
};

// Starts the app and waits for it.
AppRun RunApp(const AppLaunch& launch);

// Starts the app in the background; its output goes to `logFile`. Returns the process id.
int StartApp(const AppLaunch& launch, const std::string& logFile);

}  // namespace app::testing
