/*
 * Reacts to darts landing on a board zone: OnTrigger flashes the back light, and UpdateScore
 * raises the shared Score. Score jumps at once while a tween walks the text up to it. Reaching
 * kFinalStageScore sets the controller's LastShot, which changes the next dart.
 */
#include "minigames/dartmyex/dart_board_trigger_handler.h"

#include <string>

#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/statics.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/tween/tween.h"
#include "minigames/dartmyex/dart_controller.h"
#include "minigames/dartmyex/dart_my_ex_minigame_manager.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(DartBoardTriggerHandler);

int DartBoardTriggerHandler::Score = 0;
ENGINE_STATIC_RESET([] { DartBoardTriggerHandler::Score = 0; });

void DartBoardTriggerHandler::Reflect(engine::Fields& f) {
    f.Field("_backLight", _backLight);
    f.Field("_scoreText", _scoreText);
}

void DartBoardTriggerHandler::OnTrigger(bool onTarget) {
    engine::SpriteRenderer* light = _backLight.get();
    if (!light) return;
    // The single ping-pong loop runs to the hit colour and back, so the light ends on the
    // translucent white it started from.
    engine::Tween::Color(light->gameObject(),
                         onTarget ? engine::Color::Green() : engine::Color::Red(), kFlashSeconds)
        .SetFrom(engine::Color(1.f, 1.f, 1.f, 0.43f))
        .SetLoopPingPong(1);
}

void DartBoardTriggerHandler::UpdateScore(int scoreValue) {
    engine::Ref<engine::TextMesh> text = _scoreText;
    engine::Tween::Value(gameObject(), static_cast<float>(Score),
                         static_cast<float>(Score + scoreValue), kCountSeconds)
        .SetOnUpdate([text](float value) {
            const int shown = static_cast<int>(value);
            // The text skips values in between: 252.6 is cast to 252 and leaves the old number
            // standing.
            if (shown % 5 == 0 && text) text->set_text(std::to_string(shown));
        });
    Score += scoreValue;
    // At 250 a hit, the sixth gives 1500 and stops here; the seventh gives 1750 and goes on.
    if (Score < kFinalStageScore) return;
    if (auto* manager = DartMyExMinigameManager::Instance())
        if (DartController* controller = manager->dartController()) controller->LastShot = true;
    if (text) text->set_color(engine::Color::Green());
}

}  // namespace GameMechBehaviours::MiniGames
