#pragma once
// The finger input the drag controllers of ShirtCleaning, DartMyEx and Fingerprint listen to:
// one tracked finger (handed to another finger when it lifts, with multi-touch on), its drags,
// its press and its release.
//
// `DeltaX` is stored after the drag's listeners ran, so a listener reading it during `OnDrag`
// sees the previous drag's value. Releases leave it as it was.
#include "core/input/player_input_base.h"
#include "engine/content/registry.h"
#include "engine/core/event.h"

namespace GameMechBehaviours::MiniGames {

class ShirtCleaningInputManager : public PlayerInputBase {
    ENGINE_COMPONENT(ShirtCleaningInputManager)
public:
    engine::Event<const engine::PointerEventData&> OnDrag;
    engine::Event<> OnSelected;
    engine::Event<> OnReleased;
    // Screen pixels of the last drag's horizontal move.
    float DeltaX = 0.f;

    void OnMultitouchOtherFingersDragged(const engine::PointerEventData&) override {}
    void OnObjectDragged(const engine::PointerEventData& pointerEventData) override;
    void OnObjectSelected(const engine::PointerEventData&) override;
    void OnObjectReleased(const engine::PointerEventData&) override;
    void OnFingerChanged(const engine::PointerEventData&, int) override {}
    void InitOnActivate() override;

    void Reflect(engine::Fields& f) override;

private:
    bool _multiTouchSupport = true;
};

}  // namespace GameMechBehaviours::MiniGames
