#pragma once
// Watches a change counter each frame and raises its scene event once the count has reached
// the target in the authored direction; it then rests until SetRun(true).
#include <memory>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/paint/change_counter.h"
#include "minigames/common/scene_event.h"
#include "minigames/shirtcleaning/paint_counter.h"

namespace GameMechBehaviours::MiniGames {

class ChangeCounterBehaviour : public engine::Script {
    ENGINE_COMPONENT(ChangeCounterBehaviour)
public:
    engine::Ref<engine::ChangeCounter> Counter;
    float PaintValue = 0.f;

    void Start() override;
    void Update() override;

    void SetRun(bool val) { _run = val; }
    void DestroyCounter();
    void HandlePaintEnd();

    bool running() const { return _run; }
    PaintCounter* paintCounter() const { return _paintCounter.get(); }
    SceneEvent& onPaintEnd() { return _onPaintEnd; }

    static void RegisterOperations(engine::Operations<ChangeCounterBehaviour>& ops);
    void Reflect(engine::Fields& f) override;

private:
    Trend _trend = Trend::Ascending;
    SceneEvent _onPaintEnd;
    std::unique_ptr<PaintCounter> _paintCounter;
    bool _run = false;
};

}  // namespace GameMechBehaviours::MiniGames
