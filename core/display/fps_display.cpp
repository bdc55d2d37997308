/*
 * Builds the debug labels and writes them into a text every frame. Update smooths the frame time,
 * and LateUpdate formats the result, so the text shows figures from the same frame. Both displays
 * pass their labels through the same stacking and drawing helpers. A single delayed check after
 * start-up lowers the quality level if the smoothed rate is too low at that moment.
 */
#include "core/display/fps_display.h"

#include <fmt/format.h>

#include "core/display/resolution_optimizer.h"
#include "core/levels/level_ids.h"
#include "core/levels/level_manager.h"
#include "core/levels/mini_game_types.h"
#include "engine/content/reflect.h"
#include "engine/core/world.h"
#include "engine/render/render_settings.h"
#include "engine/render/screen.h"
#include "engine/tween/tween.h"
#include "engine/ui/text.h"

namespace Utilities {

ENGINE_REGISTER_COMPONENT(FPSDisplay);
ENGINE_REGISTER_COMPONENT(GameNameGuiDisplay);

std::string FPSDisplay::ApplicationVersion = "1.0";

namespace {
// The labels start with line breaks so that, drawn in one rectangle, they stack; one text shows
// them as the lines they end up on.
std::string Stacked(const std::vector<std::string>& labels) {
    std::string out;
    size_t line = 0;
    for (const auto& label : labels) {
        // The number of breaks is the line a label belongs on, and only the missing ones are
        // added: labels with 4 and 5 breaks give four breaks, the first body, one break, the
        // second body. Labels must therefore come in order of rising break count.
        const size_t breaks = static_cast<size_t>(std::count(label.begin(), label.end(), '\n'));
        // Without any break the search returns npos, and adding 1 wraps to 0, so the whole label
        // is kept.
        const std::string body = label.substr(label.find_last_of('\n') + 1);
        while (line < breaks) {
            out += '\n';
            ++line;
        }
        out += body;
    }
    return out;
}

void Draw(engine::Text* text, const std::string& content) {
    if (!text) return;
    text->set_text(content);
    text->fontSize = FPSDisplay::FontSize();
    text->alignment = engine::TextAnchor::UpperLeft;
    text->set_color(engine::Color(1, 0, 0, 1));
}
}  // namespace

// Two percent of the screen height in whole pixels: 800 gives 16, 1920 gives 38.
int FPSDisplay::FontSize() { return engine::Screen::height() * 2 / 100; }

void FPSDisplay::Start() {
    _testName = ApplicationVersion + "  " + _buildNote;
    // The call runs seconds later, when the component may be gone, so the reference is tested
    // before use.
    engine::Ref<FPSDisplay> self(this);
    engine::Tween::DelayedCall(gameObject(), kQualityCheckDelay, [self] {
        if (self && self->_fps < kLowestAcceptedFps) engine::QualitySettings::SetQualityLevel(0);
    });
}

void FPSDisplay::Update() {
    // Each frame moves the value a tenth of the way to the new time. It starts at 0, so early
    // rates read too high: a first frame of 50 ms gives 5 ms, or 200 fps.
    _deltaTime += (engine::Time::unscaledDeltaTime() - _deltaTime) * 0.1f;
    _fps = _deltaTime > 0.f ? 1.f / _deltaTime : 0.f;
}

std::vector<std::string> FPSDisplay::Labels() const {
    // The labels carry 4, 5, 6 and 7 breaks, the rising order that Stacked needs.
    return {
        fmt::format("\n \n \n \n{:.1f} ms ({:.0f} fps)", _deltaTime * 1000.f, _fps),
        fmt::format("\n \n \n \n \nRESOLUTION : {} x {} @ 60Hz", engine::Screen::renderWidth(),
                    engine::Screen::renderHeight()),
        fmt::format("\n \n \n \n \n \n Avg Ratio : {}", ResolutionOptimizer::AverageRatio()),
        fmt::format("\n \n \n \n \n \n \n BUILD : {}", _testName),
    };
}

void FPSDisplay::LateUpdate() { Draw(_label.get(), Stacked(Labels())); }

void FPSDisplay::Reflect(engine::Fields& f) {
    Script::Reflect(f);
    f.Field("_label", _label);
}

std::string GameNameGuiDisplay::Label() const {
    const auto* session = Managers::LevelManager::Session();
    if (!session) return "\n \n \n \nGAME :  ";
    return "\n \n \n \nGAME :  " + ToString(session->MiniGameType()) + "  " +
           ToString(session->CurrentLevelID());
}

void GameNameGuiDisplay::LateUpdate() { Draw(_label.get(), Stacked({Label()})); }

void GameNameGuiDisplay::Reflect(engine::Fields& f) {
    Script::Reflect(f);
    f.Field("_label", _label);
}

}  // namespace Utilities
