#pragma once
// The tappable body of a HouseRobbery object: a finger going down on it raises Collected.
#include "core/input/player_input_base.h"
#include "engine/content/registry.h"
#include "engine/core/event.h"

namespace GameMechBehaviours::MiniGames::HouseRobbery {

class HouseRobberyCollectibleCollider : public PlayerInputBase {
    ENGINE_COMPONENT(HouseRobberyCollectibleCollider)
public:
    engine::Event<> Collected;

    void OnMultitouchOtherFingersDragged(const engine::PointerEventData&) override {}
    void OnObjectDragged(const engine::PointerEventData&) override {}
    void OnObjectSelected(const engine::PointerEventData&) override { Collected.Raise(); }
    void OnObjectReleased(const engine::PointerEventData&) override {}
    void OnFingerChanged(const engine::PointerEventData&, int) override {}
    void InitOnActivate() override {}
};

}  // namespace GameMechBehaviours::MiniGames::HouseRobbery
