/*
 * Passes the pointer callbacks of the input base class on as events, so game classes can subscribe
 * to touches without deriving from it.
 */
#pragma once
// The touch surface of OneNightEscaper: a finger down is a step, any finger up starts the quiet.
#include "core/input/player_input_base.h"
#include "engine/content/registry.h"
#include "engine/core/event.h"

namespace GameMechBehaviours::MiniGames {

class OneNightEscaperInputManager : public PlayerInputBase {
    ENGINE_COMPONENT(OneNightEscaperInputManager)
public:
    engine::Event<> OnRelease;
    engine::Event<const engine::PointerEventData&> OnSelect;
    engine::Event<const engine::PointerEventData&> OnDrag;

    // Drags by further fingers are ignored; only OnObjectDragged feeds OnDrag.
    void OnMultitouchOtherFingersDragged(const engine::PointerEventData&) override {}
    void OnObjectDragged(const engine::PointerEventData& data) override { OnDrag.Raise(data); }
    void OnObjectSelected(const engine::PointerEventData& data) override { OnSelect.Raise(data); }
    // The pointer data is dropped here: a listener learns that a finger lifted, not which one.
    void OnObjectReleased(const engine::PointerEventData&) override { OnRelease.Raise(); }
    void OnFingerChanged(const engine::PointerEventData&, int) override {}
    void InitOnActivate() override { MultiTouchSupport = true; }
};

}  // namespace GameMechBehaviours::MiniGames
