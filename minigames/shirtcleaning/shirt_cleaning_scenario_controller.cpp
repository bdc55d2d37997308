/*
 * Runs the scenario's next case and hides or shows tools, as operations that authored data calls
 * by name. InvokeCase advances the scenario on every call, while a flag lets the counter switch
 * behind it happen once. Tools that leave are tweened first and deactivated when the tween
 * completes.
 */
#include "minigames/shirtcleaning/shirt_cleaning_scenario_controller.h"

#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(ShirtCleaningScenarioController);

void ShirtCleaningScenarioController::RegisterOperations(
    engine::Operations<ShirtCleaningScenarioController>& ops) {
    ops.Add("InvokeCase", &ShirtCleaningScenarioController::InvokeCase);
    ops.Add("DisposeChangeCounters", &ShirtCleaningScenarioController::DisposeChangeCounters);
    ops.Add("DisposeObjectFromScreen", &ShirtCleaningScenarioController::DisposeObjectFromScreen);
    ops.Add("ScaleObjectOffScreen", &ShirtCleaningScenarioController::ScaleObjectOffScreen);
    ops.Add("ScaleObjectOnScreen", &ShirtCleaningScenarioController::ScaleObjectOnScreen);
}

void ShirtCleaningScenarioController::Reflect(engine::Fields& f) {
    f.Field("_scenario", _scenario);
    f.Field("_sprayChangeCounter", _sprayChangeCounter);
    f.Field("_brushSprayCounter", _brushSprayCounter);
}

void ShirtCleaningScenarioController::InvokeCase() {
    _scenario.InvokeCase();
    DisposeChangeCounters();
}

void ShirtCleaningScenarioController::DisposeChangeCounters() {
    // Keeps later cases from undoing a counter state set after the first switch.
    if (_changeCounterDisposed) return;
    if (auto* spray = _sprayChangeCounter.get()) spray->set_enabled(false);
    if (auto* brush = _brushSprayCounter.get()) brush->set_enabled(true);
    // Set even when a counter reference is empty, so the switch isn't tried again.
    _changeCounterDisposed = true;
}

void ShirtCleaningScenarioController::DisposeObjectFromScreen(engine::GameObject* object) {
    if (!object) return;
    // The callback runs 0.5 s later; it holds a Ref and asks it again, as the object may be gone
    // by then.
    engine::Ref<engine::GameObject> ref(object);
    // OutBack overshoots, so the object passes x = -5 before settling there.
    engine::Tween::MoveX(object, kOffScreenX, kOffScreenTime)
        .SetEase(engine::Ease::OutBack)
        .SetOnComplete([ref] {
            if (auto* go = ref.get()) go->SetActive(false);
        });
}

void ShirtCleaningScenarioController::ScaleObjectOffScreen(engine::GameObject* object) {
    if (!object) return;
    engine::Ref<engine::GameObject> ref(object);
    engine::Tween::Scale(object, engine::Vector3(0.f), kScaleOffTime).SetOnComplete([ref] {
        if (auto* go = ref.get()) go->SetActive(false);
    });
}

void ShirtCleaningScenarioController::ScaleObjectOnScreen(engine::GameObject* object) {
    // Shows the object at its current scale and position, without a tween.
    if (object) object->SetActive(true);
}

}  // namespace GameMechBehaviours::MiniGames
