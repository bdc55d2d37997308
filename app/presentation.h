#pragma once
// Showing the game: a window until it is closed, or a headless run that draws off-screen for a
// screenshot. Both step the world on a fixed frame time and can replay a pointer-input script
// on the world's clock, so a scripted run is the same every time.
#include <string>

#include "app/options.h"
#include "engine/core/world.h"

namespace app {

// A window, a screenshot or an input script was asked for.
bool WantsPresentation(const Options& o);

// Loads --scene (a scene file, or "demo" for content/scenes/demo.json) when given, then runs
// the frame loop: in a window until it is closed (or --frames / --seconds pass), else headless
// for --frames / --seconds (default 5 s, longer when the input script runs longer), then writes
// --screenshot from the last frame. Returns the process exit code: 3 when a replayed tap
// found nothing to tap.
int RunPresentation(const Options& o, engine::World& world);

// A scene file by path (absolute, relative to the working folder, or to the content folder).
bool LoadSceneFile(const std::string& path);

}  // namespace app
