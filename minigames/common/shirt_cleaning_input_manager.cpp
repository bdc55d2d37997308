/*
 * Turns the base class's callbacks for the tracked finger into events that other components
 * subscribe to, and keeps the last horizontal delta.
 */
#include "minigames/common/shirt_cleaning_input_manager.h"

#include "engine/content/reflect.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(ShirtCleaningInputManager);

void ShirtCleaningInputManager::Reflect(engine::Fields& f) {
    f.Field("_multiTouchSupport", _multiTouchSupport);
}

void ShirtCleaningInputManager::OnObjectDragged(const engine::PointerEventData& pointerEventData) {
    OnDrag.Raise(pointerEventData);
    DeltaX = pointerEventData.delta.x;
}

void ShirtCleaningInputManager::OnObjectSelected(const engine::PointerEventData&) {
    OnSelected.Raise();
}

void ShirtCleaningInputManager::OnObjectReleased(const engine::PointerEventData&) {
    OnReleased.Raise();
}

// Copies the authored flag into the base's own, so later changes to it do nothing until this runs
// again.
void ShirtCleaningInputManager::InitOnActivate() {
    MultiTouchSupport = _multiTouchSupport;
}

}  // namespace GameMechBehaviours::MiniGames
