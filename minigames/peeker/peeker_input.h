#pragma once
// Peeker's touch surface: the first finger down starts a peek, and the peek lasts until the last
// finger lifts, so a second finger landing and lifting changes nothing.
#include "core/input/player_input_base.h"
#include "engine/content/registry.h"
#include "engine/core/event.h"

namespace GameMechBehaviours::MiniGames {

class PeekerInput : public PlayerInputBase {
    ENGINE_COMPONENT(PeekerInput)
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
