/*
 * Creates the OpenGL ES 3 context that drawing needs, through EGL without a surface or through SDL
 * on a window. Each maker fills its context object step by step and returns null with a reason
 * when a step fails; the object's destructor then undoes the steps already done. For a window,
 * PrepareWindowContext must run before the window is created, and MakeWindowContext after it.
 */
#include "engine/backend/gl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

namespace engine {
namespace {

const char* EglErrorName(EGLint e) {
    switch (e) {
        case EGL_NOT_INITIALIZED: return "EGL_NOT_INITIALIZED";
        case EGL_BAD_ACCESS: return "EGL_BAD_ACCESS";
        case EGL_BAD_ALLOC: return "EGL_BAD_ALLOC";
        case EGL_BAD_ATTRIBUTE: return "EGL_BAD_ATTRIBUTE";
        case EGL_BAD_CONFIG: return "EGL_BAD_CONFIG";
        case EGL_BAD_CONTEXT: return "EGL_BAD_CONTEXT";
        case EGL_BAD_DISPLAY: return "EGL_BAD_DISPLAY";
        case EGL_BAD_MATCH: return "EGL_BAD_MATCH";
        case EGL_BAD_PARAMETER: return "EGL_BAD_PARAMETER";
        default: return "EGL error";
    }
}

// Owns both the EGL display connection and the context. The fields are set as creation proceeds,
// so the destructor can tell how far it got.
class SurfacelessContext final : public GlContext {
public:
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    ~SurfacelessContext() override {
        if (display == EGL_NO_DISPLAY) return;
        // The context is unbound first, because EGL puts off destroying one that is still current
        // on a thread.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
        eglTerminate(display);
        eglReleaseThread();
    }
    const char* kind() const override { return "egl-surfaceless"; }
};

// Owns the SDL context but not the window, which must outlive this object as DrawableSize and Swap
// use it.
class WindowContext final : public GlContext {
public:
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    ~WindowContext() override {
        if (context) SDL_GL_DeleteContext(context);
    }
    const char* kind() const override { return "sdl-gles"; }
    void DrawableSize(int& w, int& h) const override { SDL_GL_GetDrawableSize(window, &w, &h); }
    void Swap() override { SDL_GL_SwapWindow(window); }
};

// Mesa's software rasteriser splits a frame into tiles over one thread per core. A phone-sized
// frame has too few tiles for that: past a few threads the hand-offs cost more than they save,
// and on a machine shared with other work far more. A value set in the environment wins.
void LimitRasteriserThreads() {
    // hardware_concurrency may return 0 when it can't tell, hence the minimum of 1. A 16-core
    // machine gets 4 threads and a 2-core one gets 2.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // The last argument, 0, leaves an existing value alone. The makers call this before they touch
    // EGL or SDL, so that the driver finds the value when it starts.
    setenv("LP_NUM_THREADS", std::to_string(std::min(cores, 4u)).c_str(), 0);
}

}  // namespace

std::unique_ptr<GlContext> MakeSurfacelessContext(std::string& error) {
    LimitRasteriserThreads();
    auto c = std::make_unique<SurfacelessContext>();
    c->display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (c->display == EGL_NO_DISPLAY) {
        error = "EGL has no surfaceless platform (Mesa's libegl1 and libgl1-mesa-dri)";
        return nullptr;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(c->display, &major, &minor)) {
        error = fmt::format("eglInitialize failed ({})", EglErrorName(eglGetError()));
        // Forgetting the display keeps the destructor from terminating a connection that was not
        // initialized.
        c->display = EGL_NO_DISPLAY;
        return nullptr;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        error = "EGL can't bind OpenGL ES";
        return nullptr;
    }
    // The surface type is named because EGL's default asks for window support, which a surfaceless
    // platform does not offer. No depth bits are asked for, since the renderer attaches depth to
    // its own framebuffers.
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
                                    EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(c->display, configAttribs, &config, 1, &count) || count < 1) {
        error = "EGL offers no OpenGL ES 3 configuration";
        return nullptr;
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    c->context = eglCreateContext(c->display, config, EGL_NO_CONTEXT, contextAttribs);
    if (c->context == EGL_NO_CONTEXT) {
        error = fmt::format("eglCreateContext failed ({})", EglErrorName(eglGetError()));
        return nullptr;
    }
    // Binding without any surface works only where the driver supports surfaceless contexts, so
    // this step can fail after creation succeeded.
    if (!eglMakeCurrent(c->display, EGL_NO_SURFACE, EGL_NO_SURFACE, c->context)) {
        error = fmt::format("eglMakeCurrent without a surface failed ({})", EglErrorName(eglGetError()));
        return nullptr;
    }
    return c;
}

void PrepareWindowContext() {
    // SDL reads these attributes when it creates the window and the context; setting them
    // afterwards would not change an existing window.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws into framebuffers of its own and only copies the frame to the window.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

std::unique_ptr<GlContext> MakeWindowContext(SDL_Window* window, std::string& error) {
    LimitRasteriserThreads();  // in case the window's context is Mesa's too
    auto c = std::make_unique<WindowContext>();
    c->window = window;
    c->context = SDL_GL_CreateContext(window);
    if (!c->context) {
        error = fmt::format("SDL_GL_CreateContext failed: {}", SDL_GetError());
        return nullptr;
    }
    if (SDL_GL_MakeCurrent(window, c->context) != 0) {
        error = fmt::format("SDL_GL_MakeCurrent failed: {}", SDL_GetError());
        return nullptr;
    }
    // Vsync where the driver has it; without it the app's own pacing holds the frame rate.
    SDL_GL_SetSwapInterval(1);
    return c;
}

// A null window is the request for headless drawing, not an error.
std::unique_ptr<GlContext> MakeDefaultContext(SDL_Window* window, std::string& error) {
    return window ? MakeWindowContext(window, error) : MakeSurfacelessContext(error);
}

}  // namespace engine
