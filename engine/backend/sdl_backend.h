#pragma once
// The SDL2 backend: a window (portrait, 450 x 800 by default) with mouse and touch input, or,
// headless, no window at all. Either way drawing is GlRenderer's on an OpenGL ES 3.0 context
// (the window's, or a surfaceless one that needs no display); Camera::Render goes through it
// too while the backend lives.

#include <map>
#include <memory>
#include <string>

#include "engine/backend/backend.h"
#include "engine/backend/gl_context.h"
#include "engine/backend/gl_renderer.h"
#include "engine/render/screen.h"
#include "engine/sdl/sdl.h"

namespace engine {

class SdlBackend final : public Backend {
public:
    struct Options {
        bool window = true;  // false: headless, drawing off screen
        int width = Screen::kDefaultWidth;
        int height = Screen::kDefaultHeight;
        std::string title = "Bramble";
        // Makes the GL context; MakeDefaultContext when empty.
        GlContextFactory context;
    };
    static Options Headless(int width = Screen::kDefaultWidth, int height = Screen::kDefaultHeight) {
        Options o;
        o.window = false;
        o.width = width;
        o.height = height;
        return o;
    }
    // Null, and one error line saying why, when there is no window or no GL context.
    static std::unique_ptr<SdlBackend> Create(const Options& options);
    ~SdlBackend() override;

    const char* name() const override { return window_ ? "sdl" : "sdl-headless"; }
    bool PumpEvents() override;
    void Present() override;
    std::vector<Color32> ReadFrame(int& width, int& height) override;

    GlRenderer& renderer() { return *renderer_; }
    bool headless() const { return window_ == nullptr; }

    // Window coordinates (top-left origin) to screen coordinates (bottom-left origin).
    Vector2 ToScreen(float windowX, float windowY) const;

private:
    SdlBackend() = default;
    void HandleEvent(const SDL_Event& e);
    int FingerIndex(SDL_FingerID id, bool create);

    SDL_Window* window_ = nullptr;
    std::unique_ptr<GlContext> context_;
    std::unique_ptr<GlRenderer> renderer_;
    std::map<SDL_FingerID, int> fingers_;
    bool videoInit_ = false;
    bool quit_ = false;
};

}  // namespace engine
