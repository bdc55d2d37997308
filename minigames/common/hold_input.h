#pragma once
// A touch surface held with one or more fingers: `Selected` when the first finger lands, `Released`
// when the last one lifts, so a second finger landing and lifting in between changes nothing.
// Drags and finger changes mean nothing to a hold.
#include "core/input/player_input_base.h"
#include "engine/core/event.h"

namespace GameMechBehaviours::MiniGames {

class HoldInput : public PlayerInputBase {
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
