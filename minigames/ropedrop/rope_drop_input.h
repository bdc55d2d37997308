#pragma once
// The hold that drives the climber: the first finger down, and the last finger up.
#include "core/input/player_input_base.h"
#include "engine/content/registry.h"
#include "engine/core/event.h"

namespace GameMechBehaviours::MiniGames {

class RopeDropInput : public PlayerInputBase {
    ENGINE_COMPONENT(RopeDropInput)
public:
    engine::Event<> Selected;
    engine::Event<> Released;

    void OnMultitouchOtherFingersDragged(const engine::PointerEventData&) override {}
    void OnObjectDragged(const engine::PointerEventData&) override {}
    void OnObjectSelected(const engine::PointerEventData&) override { Selected.Raise(); }
    void OnObjectReleased(const engine::PointerEventData&) override { Released.Raise(); }
    void OnFingerChanged(const engine::PointerEventData&, int) override {}
    void InitOnActivate() override { MultiTouchSupport = true; }
};

}  // namespace GameMechBehaviours::MiniGames
