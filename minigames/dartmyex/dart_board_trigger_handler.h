#pragma once
// A zone of the board a dart can stick in. A hit flashes the back light (green on the picture,
// red elsewhere); picture hits add to the level's score, which counts up on the board's text in
// steps of 5 and turns green once it reaches the final stage.
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace engine {
class SpriteRenderer;
class TextMesh;
}  // namespace engine

namespace GameMechBehaviours::MiniGames {

class DartBoardTriggerHandler : public engine::Script {
    ENGINE_COMPONENT(DartBoardTriggerHandler)
public:
    static constexpr int kFinalStageScore = 1750;
    static constexpr float kFlashSeconds = 0.3f;
    static constexpr float kCountSeconds = 0.5f;

    // The level's running score, shared by every zone; reset when the minigame activates.
    static int Score;

    void OnTrigger(bool onTarget);
    void UpdateScore(int scoreValue);

    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::SpriteRenderer> _backLight;
    engine::Ref<engine::TextMesh> _scoreText;
};

}  // namespace GameMechBehaviours::MiniGames
