/*
 * Stores the screen's size, safe area, dpi and render resolution as one system per world. Every
 * accessor reaches them through State(), so reads and writes follow whichever world is current.
 */
#include "engine/render/screen.h"

#include <algorithm>

#include "engine/core/world.h"

namespace engine {
namespace {
// Each world has its own; with no world the reads see the defaults and writes go nowhere.
struct ScreenState final : WorldSystem {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    Rect safeArea{0, 0, float(Screen::kDefaultWidth), float(Screen::kDefaultHeight)};
    float dpi = 160.f;
    int renderWidth = Screen::kDefaultWidth;
    int renderHeight = Screen::kDefaultHeight;
};
// The scratch copy is reset on each call, so a write made without a world is gone by the next
// read. Being static, it outlives the returned reference's use.
ScreenState& State() {
    if (ScreenState* s = CurrentSystem<ScreenState>()) return *s;
    static ScreenState scratch;
    scratch = ScreenState{};
    return scratch;
}
}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
Rect Screen::safeArea() { return State().safeArea; }
float Screen::dpi() { return State().dpi; }

void Screen::SetSize(int width, int height) {
    auto& s = State();
    // A minimum of 1 also keeps the range valid for std::clamp in SetRenderResolution.
    s.width = width > 0 ? width : 1;
    s.height = height > 0 ? height : 1;
    s.safeArea = {0, 0, float(s.width), float(s.height)};
    s.renderWidth = s.width;
    s.renderHeight = s.height;
}
void Screen::SetSafeArea(const Rect& area) { State().safeArea = area; }
void Screen::SetDpi(float dpi) { State().dpi = dpi; }

int Screen::renderWidth() { return State().renderWidth; }
int Screen::renderHeight() { return State().renderHeight; }
void Screen::SetRenderResolution(int width, int height) {
    auto& s = State();
    // On a 450 x 800 screen, asking for 900 x 400 gives 450 x 400.
    s.renderWidth = std::clamp(width, 1, s.width);
    s.renderHeight = std::clamp(height, 1, s.height);
}

}  // namespace engine
