#pragma once
// The verdict button pair of a stamping desk: both grow in when the one to be judged stands at
// the desk, and any press hides both until the next one arrives.
#include "engine/content/reflect.h"
#include "engine/core/object.h"

namespace engine {
class Button;
}

namespace GameMechBehaviours::MiniGames {

struct StampDecisionButtons {
    static constexpr float kScaleSeconds = 0.25f;

    engine::Ref<engine::Button> RealButton;
    engine::Ref<engine::Button> FakeButton;

    // Every press hides both buttons.
    void Construct();
    void Show();
    void Hide();
    void Enable();
    void Disable();
    void Reflect(engine::Fields& f);
};

}  // namespace GameMechBehaviours::MiniGames
