#pragma once
// The clipboard a stamping desk judges by: its two stamp marks stay hidden until the verdict,
// then the board slides away; the next one's board slides in.
#include "engine/content/reflect.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

namespace GameMechBehaviours::MiniGames {

struct DeskClipboard {
    static constexpr float kMarkDelay = 0.33f;
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kPassDelay = 1.f;
    static constexpr float kComeInDelay = 1.5f;
    static constexpr float kAwayDepth = 2.f;

    engine::Ref<engine::GameObject> Board;
    engine::Ref<engine::GameObject> Yes;
    engine::Ref<engine::GameObject> No;

    void Stamp(bool yes);
    void Pass();
    void ComeIn();
    void Reflect(engine::Fields& f);
};

}  // namespace GameMechBehaviours::MiniGames
