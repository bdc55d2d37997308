#include "minigames/fingerprint/fingerprint_brush_controller.h"

#include "engine/content/reflect.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(FingerprintBrushController);

void FingerprintBrushController::RegisterOperations(
    engine::Operations<FingerprintBrushController>& ops) {
    ops.Add("Initialize", &FingerprintBrushController::Initialize);
}

void FingerprintBrushController::Reflect(engine::Fields& f) {
    DragControllerBase::Reflect(f);
}

}  // namespace GameMechBehaviours::MiniGames
