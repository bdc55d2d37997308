#pragma once
// The SDL2 backend: a window (portrait, 450 x 800 by default) with mouse and touch input, or an
// off-screen surface of that size when headless. Drawing is SoftwareRenderer's; Camera::Render
// goes through it too while the backend lives.
#include <SDL.h>

#include <map>
#include <memory>
#include <string>

#include "engine/backend/backend.h"
#include "engine/backend/software_renderer.h"
#include "engine/render/screen.h"

namespace engine {

class SdlBackend final : public Backend {
public:
    struct Options {
        bool window = true;  // false: an off-screen surface
        int width = Screen::kDefaultWidth;
        int height = Screen::kDefaultHeight;
        std::string title = "Bramble";
    };
    // Null (and an error logged) when SDL can't give what was asked.
    static std::unique_ptr<SdlBackend> Create(const Options& options);
    ~SdlBackend() override;

    const char* name() const override { return window_ ? "sdl" : "sdl-headless"; }
    bool PumpEvents() override;
    void Present() override;
    std::vector<Color32> ReadFrame(int& width, int& height) override;

    SoftwareRenderer& renderer() { return *renderer_; }
    bool headless() const { return window_ == nullptr; }

    // Window coordinates (top-left origin) to screen coordinates (bottom-left origin).
    Vector2 ToScreen(float windowX, float windowY) const;

private:
    SdlBackend() = default;
    void HandleEvent(const SDL_Event& e);
    int FingerIndex(SDL_FingerID id, bool create);

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<SoftwareRenderer> renderer_;
    SDL_Texture* lowRes_ = nullptr;  // the target while the render resolution is lowered
    int lowResWidth_ = 0, lowResHeight_ = 0;
    std::map<SDL_FingerID, int> fingers_;
    bool videoInit_ = false;
    bool quit_ = false;
};

}  // namespace engine
