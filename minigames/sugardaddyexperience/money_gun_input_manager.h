#pragma once
// The money gun's finger: one tracked finger (handed over to another with multi-touch on), its
// drags, its press and its release.
#include "core/input/player_input_base.h"
#include "engine/content/registry.h"
#include "engine/core/event.h"

namespace GameMechBehaviours::MiniGames {

class MoneyGunInputManager : public PlayerInputBase {
    ENGINE_COMPONENT(MoneyGunInputManager)
public:
    engine::Event<const engine::PointerEventData&> OnDrag;
    engine::Event<> OnSelected;
    engine::Event<> OnReleased;

    void OnMultitouchOtherFingersDragged(const engine::PointerEventData&) override {}
    void OnObjectDragged(const engine::PointerEventData& data) override { OnDrag.Raise(data); }
    void OnObjectSelected(const engine::PointerEventData&) override { OnSelected.Raise(); }
    void OnObjectReleased(const engine::PointerEventData&) override { OnReleased.Raise(); }
    void OnFingerChanged(const engine::PointerEventData&, int) override {}
    void InitOnActivate() override { MultiTouchSupport = _multiTouchSupport; }

    void Reflect(engine::Fields& f) override;

private:
    bool _multiTouchSupport = true;
};

}  // namespace GameMechBehaviours::MiniGames
