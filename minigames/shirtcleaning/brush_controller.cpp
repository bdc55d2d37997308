#include "minigames/shirtcleaning/brush_controller.h"

#include "core/feedback/vibration_manager.h"
#include "engine/content/reflect.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(BrushController);

void BrushController::Reflect(engine::Fields& f) {
    DragControllerBase::Reflect(f);
}

void BrushController::OnObjectSelected() {
    Managers::VibrationManager::Vibrate(HapticKind::HeavyImpact);
}

}  // namespace GameMechBehaviours::MiniGames
