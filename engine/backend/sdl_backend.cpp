#include "engine/backend/sdl_backend.h"

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace engine {

std::unique_ptr<SdlBackend> SdlBackend::Create(const Options& o) {
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    if (o.window) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error("SDL: no video: {}", SDL_GetError());
            return nullptr;
        }
        b->videoInit_ = true;
        b->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      o.width, o.height, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
        if (!b->window_) {
            Log::Error("SDL: can't open a window: {}", SDL_GetError());
            return nullptr;
        }
        b->sdl_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!b->sdl_) b->sdl_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
        // Touches arrive as touches; the mouse events SDL makes up from them would count twice.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    } else {
        b->surface_ = SDL_CreateRGBSurfaceWithFormat(0, o.width, o.height, 32, SDL_PIXELFORMAT_RGBA32);
        if (b->surface_) b->sdl_ = SDL_CreateSoftwareRenderer(b->surface_);
    }
    if (!b->sdl_) {
        Log::Error("SDL: no renderer: {}", SDL_GetError());
        return nullptr;
    }
    b->renderer_ = std::make_unique<SoftwareRenderer>(b->sdl_);
    int w = o.width, h = o.height;
    SDL_GetRendererOutputSize(b->sdl_, &w, &h);
    Screen::SetSize(w, h);
    SoftwareRenderer* r = b->renderer_.get();
    Camera::SetRenderer([r](Camera& c, RenderTexture& t) { r->RenderToTexture(c, t); });
    return b;
}

SdlBackend::~SdlBackend() {
    Camera::SetRenderer(nullptr);
    renderer_.reset();
    if (lowRes_) SDL_DestroyTexture(lowRes_);
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (surface_) SDL_FreeSurface(surface_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vector2 SdlBackend::ToScreen(float x, float y) const {
    // Window points may differ from drawable pixels (high-DPI).
    float sx = 1.f, sy = 1.f;
    if (window_) {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        sx = float(Screen::width()) / float(std::max(ww, 1));
        sy = float(Screen::height()) / float(std::max(wh, 1));
    }
    return {x * sx, float(Screen::height()) - y * sy};
}

int SdlBackend::FingerIndex(SDL_FingerID id, bool create) {
    if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The lowest free id, so the first finger down is 0 as the mouse would be.
    int n = 0;
    for (bool taken = true; taken; ++n) {
        taken = false;
        for (auto& [k, v] : fingers_)
            if (v == n) taken = true;
        if (!taken) break;
    }
    fingers_[id] = n;
    return n;
}

void SdlBackend::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                int w = 0, h = 0;
                SDL_GetRendererOutputSize(sdl_, &w, &h);
                Screen::SetSize(w, h);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                Input::InjectCancelAll();
                fingers_.clear();
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::InjectMouseMove(ToScreen(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            int button = e.button.button == SDL_BUTTON_LEFT    ? 0
                         : e.button.button == SDL_BUTTON_RIGHT ? 1
                         : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
            if (button < 0) break;
            Input::InjectMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN,
                                     ToScreen(float(e.button.x), float(e.button.y)));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int id = FingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            Vector2 p{e.tfinger.x * Screen::width(), (1.f - e.tfinger.y) * Screen::height()};
            TouchPhase phase = e.type == SDL_FINGERDOWN   ? TouchPhase::Began
                               : e.type == SDL_FINGERUP   ? TouchPhase::Ended
                                                          : TouchPhase::Moved;
            Input::InjectTouch(id, phase, p);
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            break;
        }
        default:
            break;
    }
}

bool SdlBackend::PumpEvents() {
    if (!window_) return true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    return !quit_;
}

void SdlBackend::Present() {
    // A render resolution below the screen's is drawn into a smaller target and stretched over
    // the output, so fewer pixels are rasterised; the drawing itself keeps screen coordinates.
    const int sw = Screen::width(), sh = Screen::height();
    const int rw = Screen::renderWidth(), rh = Screen::renderHeight();
    if (rw > 0 && rh > 0 && sw > 0 && sh > 0 && (rw < sw || rh < sh)) {
        if (!lowRes_ || lowResWidth_ != rw || lowResHeight_ != rh) {
            if (lowRes_) SDL_DestroyTexture(lowRes_);
            lowRes_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, rw, rh);
            lowResWidth_ = rw;
            lowResHeight_ = rh;
            if (!lowRes_) Log::Error("SDL: no {}x{} render target: {}", rw, rh, SDL_GetError());
        }
        if (lowRes_ && SDL_SetRenderTarget(sdl_, lowRes_) == 0) {
            SDL_RenderSetScale(sdl_, float(rw) / float(sw), float(rh) / float(sh));
            renderer_->SetLogicalSize(sw, sh);
            renderer_->DrawFrame();
            renderer_->SetLogicalSize(0, 0);
            SDL_RenderSetScale(sdl_, 1.f, 1.f);
            SDL_SetRenderTarget(sdl_, nullptr);
            SDL_RenderCopy(sdl_, lowRes_, nullptr, nullptr);
            if (window_) SDL_RenderPresent(sdl_);
            return;
        }
    }
    renderer_->DrawFrame();
    if (window_) SDL_RenderPresent(sdl_);
}

std::vector<Color32> SdlBackend::ReadFrame(int& width, int& height) {
    return renderer_->ReadPixels(width, height);
}

}  // namespace engine
