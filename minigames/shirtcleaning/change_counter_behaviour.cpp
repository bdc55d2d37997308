/*
 * Builds a PaintCounter in Start from the authored fields and ticks it each frame while _run is
 * true. When the counter raises its end event, HandlePaintEnd invokes the scene event and stops
 * the ticking.
 */
#include "minigames/shirtcleaning/change_counter_behaviour.h"

#include "engine/content/reflect.h"
#include "engine/core/world.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(ChangeCounterBehaviour);

void ChangeCounterBehaviour::RegisterOperations(engine::Operations<ChangeCounterBehaviour>& ops) {
    ops.Add("SetRun", &ChangeCounterBehaviour::SetRun);
    ops.Add("DestroyCounter", &ChangeCounterBehaviour::DestroyCounter);
}

void ChangeCounterBehaviour::Reflect(engine::Fields& f) {
    f.Field("Counter", Counter);
    f.Field("PaintValue", PaintValue);
    f.Field("_trend", _trend);
    f.Field("_onPaintEnd", _onPaintEnd.bindings);
}

void ChangeCounterBehaviour::Start() {
    _paintCounter = std::make_unique<PaintCounter>(PaintValue, Counter.get(), _trend);
    _paintCounter->OnPaintEnd.Add([this] { HandlePaintEnd(); }, this);
    _run = true;
}

void ChangeCounterBehaviour::Update() {
    // SetRun can turn _run on before Start has built the counter, hence the null check.
    if (_run && _paintCounter) _paintCounter->Tick();
}

void ChangeCounterBehaviour::DestroyCounter() {
    engine::Destroy(this);
}

void ChangeCounterBehaviour::HandlePaintEnd() {
    _onPaintEnd.Invoke();
    // The target stays reached, so without this the event would be raised again on the next frame.
    _run = false;
}

}  // namespace GameMechBehaviours::MiniGames
