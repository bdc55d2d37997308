/*
 * Opens an optional SDL window, makes a GL context and renderer for it, and turns SDL events into
 * the engine's input, pause state and screen size. Create returns a complete backend or null, so
 * the other methods use the renderer and context unchecked. PumpEvents hands queued events to
 * HandleEvent, and Present draws and then copies the picture to the window. The two sides meet in
 * Screen: a resize stores its size there, and pointer positions and the next frame read it.
 */
#include "engine/backend/sdl_backend.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

namespace engine {

std::unique_ptr<SdlBackend> SdlBackend::Create(const Options& o) {
    // Owned from the start, so any early return below runs the destructor, which undoes just the
    // steps that were reached.
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    if (o.window) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error("SDL: no video ({}); run with --headless", SDL_GetError());
            return nullptr;
        }
        b->videoInit_ = true;
        PrepareWindowContext();
        b->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                      o.height, SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_OPENGL);
        if (!b->window_) {
            Log::Error("SDL: can't open a window ({}); run with --headless", SDL_GetError());
            return nullptr;
        }
        // Touches arrive as touches; the mouse events SDL makes up from them would count twice.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    }
    std::string error;
    const GlContextFactory& make = o.context ? o.context : GlContextFactory(MakeDefaultContext);
    b->context_ = make(b->window_, error);
    // Without a context renderer_ stays null, so the single check below catches both failures.
    if (b->context_) b->renderer_ = GlRenderer::Create(error);
    if (!b->renderer_) {
        if (o.window)
            Log::Error("Render: no OpenGL ES 3.0 context for the window: {}; run with --headless", error);
        else
            Log::Error("Render: no OpenGL ES 3.0 context: {}", error);
        return nullptr;
    }
    int w = o.width, h = o.height;
    if (b->window_) b->context_->DrawableSize(w, h);
    Screen::SetSize(w, h);
    GlRenderer* r = b->renderer_.get();
    // The hook holds a bare pointer, so the destructor has to remove it before the renderer goes.
    Camera::SetRenderer([r](Camera& c, RenderTexture& t) { r->RenderToTexture(c, t); });
    return b;
}

SdlBackend::~SdlBackend() {
    if (renderer_) Camera::SetRenderer(nullptr);
    renderer_.reset();  // needs its context
    context_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Scales window points to Screen pixels, then turns y over. In a 450 x 800 window with a 900 x
// 1600 screen, (100, 200) scales to (200, 400) and becomes (200, 1200).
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

// Maps SDL's finger id to a small touch id, kept until the finger lifts or focus is lost. Without
// create an unknown finger gives -1, and HandleEvent drops its event.
int SdlBackend::FingerIndex(SDL_FingerID id, bool create) {
    if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The lowest free id, so the first finger down is 0 as the mouse would be.
    int n = 0;
    // With ids 0 and 2 taken, 0 is refused and 1 is free; the break leaves before ++n, so n stays
    // 1.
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
        case SDL_APP_WILLENTERBACKGROUND:
            Application::SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            Application::SetPaused(false);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                int w = 0, h = 0;
                context_->DrawableSize(w, h);
                Screen::SetSize(w, h);
            } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                       e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                Application::SetPaused(true);
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                       e.window.event == SDL_WINDOWEVENT_SHOWN) {
                Application::SetPaused(false);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The releases may never arrive once focus is gone. A finger still down is
                // forgotten too, so its later motion is ignored until it touches again.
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
            // SDL gives finger positions as 0..1 fractions from the top: y = 0.25 on a screen 800
            // high becomes 600.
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
    // Headless never started SDL's video, so there are no events to poll.
    if (!window_) return true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    // quit_ is never reset, so after a quit each later call returns false too.
    return !quit_;
}

void SdlBackend::Present() {
    // A render resolution below the screen's is rasterised smaller and stretched over the frame;
    // the drawing itself keeps screen coordinates.
    renderer_->DrawFrame(Screen::width(), Screen::height(), Screen::renderWidth(), Screen::renderHeight());
    if (window_) {
        int w = 0, h = 0;
        // The copy has to fill the window's real pixels, whatever size the frame was rendered at.
        context_->DrawableSize(w, h);
        renderer_->BlitToDefault(w, h);
        context_->Swap();
    }
}

std::vector<Color32> SdlBackend::ReadFrame(int& width, int& height) {
    return renderer_->ReadPixels(width, height);
}

}  // namespace engine
