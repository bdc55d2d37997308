/*
 * Turns a finger's selection callback into one parameterless click event, and swallows drags,
 * releases and finger changes with empty overrides.
 */
#pragma once
// MoneySlap's tap surface: every first finger down is a tap; nothing else is heard.
#include "core/input/player_input_base.h"
#include "engine/content/registry.h"
#include "engine/core/event.h"

namespace GameMechBehaviours::MiniGames::MoneySlap {

class InputField : public PlayerInputBase {
    // Registered under a qualified name, not the bare class name.
    ENGINE_COMPONENT_NAMED(InputField, "MoneySlap.InputField")
public:
    engine::Event<> PointerClick;

    void OnMultitouchOtherFingersDragged(const engine::PointerEventData&) override {}
    void OnObjectDragged(const engine::PointerEventData&) override {}
    // The event data is dropped, so listeners learn that a tap came but not where.
    void OnObjectSelected(const engine::PointerEventData&) override { PointerClick.Raise(); }
    void OnObjectReleased(const engine::PointerEventData&) override {}
    void OnFingerChanged(const engine::PointerEventData&, int) override {}
    void InitOnActivate() override { MultiTouchSupport = true; }
};

}  // namespace GameMechBehaviours::MiniGames::MoneySlap
