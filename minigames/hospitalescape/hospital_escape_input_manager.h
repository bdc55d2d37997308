#pragma once
// The touch surface of HospitalEscape: one finger at a time, handed to the oldest remaining
// finger when the tracked one lifts. Its image is the raycast target of the touches; it is
// authored off and switched on when the camera intro ends.
#include "core/input/player_input_base.h"
#include "engine/content/registry.h"
#include "engine/core/event.h"

namespace GameMechBehaviours::MiniGames {

class HospitalEscapeInputManager : public PlayerInputBase {
    ENGINE_COMPONENT(HospitalEscapeInputManager)
public:
    engine::Event<const engine::PointerEventData&> OnSelect;
    engine::Event<const engine::PointerEventData&> OnDrag;
    engine::Event<> OnRelease;

    void OnMultitouchOtherFingersDragged(const engine::PointerEventData&) override {}
    void OnObjectDragged(const engine::PointerEventData& data) override { OnDrag.Raise(data); }
    void OnObjectSelected(const engine::PointerEventData& data) override { OnSelect.Raise(data); }
    void OnObjectReleased(const engine::PointerEventData&) override { OnRelease.Raise(); }
    void OnFingerChanged(const engine::PointerEventData&, int) override {}
    void InitOnActivate() override { MultiTouchSupport = true; }
};

}  // namespace GameMechBehaviours::MiniGames
