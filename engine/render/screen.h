#pragma once
// The size of what the game draws into: the window, or the headless target. Backends set it;
// game code reads it. Pixels, origin bottom-left, y up. Kept by the current world; with no world
// it reads as the default size.
#include "engine/math/rect.h"

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    // The part of the screen free of notches and rounded corners; the whole screen by default.
    static Rect safeArea();
    static float dpi();

    // Backends: the drawable size changed. Resets the safe area to the whole screen.
    static void SetSize(int width, int height);
    static void SetSafeArea(const Rect& area);
    static void SetDpi(float dpi);

    // The size frames are rendered at before they are stretched over the window: the screen's
    // own size until the game lowers it, and again after every SetSize. Clamped to 1..size.
    static int renderWidth();
    static int renderHeight();
    static void SetRenderResolution(int width, int height);

    static constexpr int kDefaultWidth = 450;
    static constexpr int kDefaultHeight = 800;
};

}  // namespace engine
