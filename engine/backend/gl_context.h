#pragma once
// Where GlRenderer's calls go: an OpenGL ES 3.0 context, either on an SDL window or with no
// surface at all (Mesa's surfaceless EGL platform), so headless runs draw with the same code as
// the window. The renderer always draws into framebuffers of its own; a window context only
// adds a default framebuffer to copy the frame into and show.
#include <functional>
#include <memory>
#include <string>

#include "engine/sdl/sdl.h"

namespace engine {

class GlContext {
public:
    virtual ~GlContext() = default;
    virtual const char* kind() const = 0;
    // The window's drawable size in pixels; 0 x 0 without a window.
    virtual void DrawableSize(int& width, int& height) const {
        width = height = 0;
    }
    // Shows the default framebuffer (a window context only).
    virtual void Swap() {}
};

// Null, with `error` saying why, when no context can be made. Each leaves its context current.
std::unique_ptr<GlContext> MakeSurfacelessContext(std::string& error);
// `window` was made with SDL_WINDOW_OPENGL after PrepareWindowContext().
std::unique_ptr<GlContext> MakeWindowContext(SDL_Window* window, std::string& error);
// The context attributes SDL needs before the window is made.
void PrepareWindowContext();

// Makes the context for a window, or for headless drawing when `window` is null.
using GlContextFactory = std::function<std::unique_ptr<GlContext>(SDL_Window* window, std::string& error)>;
std::unique_ptr<GlContext> MakeDefaultContext(SDL_Window* window, std::string& error);

}  // namespace engine
