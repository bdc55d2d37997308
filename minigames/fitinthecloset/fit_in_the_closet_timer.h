#pragma once
// The countdown on the FitInTheCloset canvas: a label, a draining bar and an angry-man icon that
// slides from 352 (full time) to -260 (none). The label reads the whole seconds left before each
// frame's subtraction; OnTimesUp comes on the first frame the time left falls below 0.
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {
class Animator;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

class FitInTheClosetTimer : public engine::Script {
    ENGINE_COMPONENT(FitInTheClosetTimer)
public:
    static constexpr float kAngryManAtZero = -260.f;
    static constexpr float kAngryManAtFull = 352.f;
    static constexpr float kAngryManSeconds = 0.01f;

    engine::Event<> OnTimesUp;
    engine::Ref<engine::RectTransform> _angryMan;
    engine::Ref<engine::Image> _scaredManImage;
    engine::Ref<engine::Image> _countdownBar;
    engine::Ref<engine::Text> _timerText;
    engine::Ref<engine::Animator> Animator;
    float TimeLimit = 10.f;
    bool IsTimeTicking = false;
    float _timeRemaining = 0;

    void StartTimer();
    void Initialize(engine::Sprite* scaredSprite);

    void Update() override;
    void Reflect(engine::Fields& f) override;

private:
    // Time left as a share of the limit; a limit of 0 has none left.
    float Share() const;
};

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
