#pragma once
// Plays the level's authored cases and moves counting from the spray's change counter to the
// brush's at the first case; it also moves the tools on and off the screen.
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/paint/change_counter.h"
#include "minigames/shirtcleaning/scenario.h"

namespace GameMechBehaviours::MiniGames {

class ShirtCleaningScenarioController : public engine::Script {
    ENGINE_COMPONENT(ShirtCleaningScenarioController)
public:
    static constexpr float kOffScreenX = -5.f;
    static constexpr float kOffScreenTime = 0.5f;
    static constexpr float kScaleOffTime = 0.3f;

    void InvokeCase();
    void DisposeChangeCounters();
    void DisposeObjectFromScreen(engine::GameObject* object);
    void ScaleObjectOffScreen(engine::GameObject* object);
    void ScaleObjectOnScreen(engine::GameObject* object);

    Scenario& scenario() { return _scenario; }
    bool changeCountersDisposed() const { return _changeCounterDisposed; }

    static void RegisterOperations(engine::Operations<ShirtCleaningScenarioController>& ops);
    void Reflect(engine::Fields& f) override;

private:
    Scenario _scenario;
    engine::Ref<engine::ChangeCounter> _sprayChangeCounter;
    engine::Ref<engine::ChangeCounter> _brushSprayCounter;
    bool _changeCounterDisposed = false;
};

}  // namespace GameMechBehaviours::MiniGames
