#include "engine/core/application.h"

#include "engine/core/statics.h"

namespace engine {
namespace {

bool s_paused = false;

}  // namespace

Event<bool> Application::PauseChanged;

ENGINE_STATIC_RESET([] {
    s_paused = false;
    Application::PauseChanged.Clear();
});

void Application::SetPaused(bool paused) {
    if (paused == s_paused) return;
    s_paused = paused;
    PauseChanged.Raise(paused);
}

bool Application::isPaused() {
    return s_paused;
}

const std::string& Application::version() {
    static const std::string v = "1.0";
    return v;
}

const std::string& Application::identifier() {
    static const std::string id = "org.bramble.game";
    return id;
}

}  // namespace engine
