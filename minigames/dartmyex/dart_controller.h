#pragma once
// DartMyEx's aim: drags move the aim point, the dart holder follows it (linear smoothing time)
// and a lifted finger throws the dart in hand at the board. A press readies the next dart, the
// very first press excepted: the first dart is in hand from the start. Once `LastShot` is set
// the next dart is the fire dart, and its throw wins and ends the input.
#include "engine/content/reflect.h"
#include "minigames/common/drag_controller_base.h"
#include "minigames/dartmyex/dart_behaviour.h"

namespace GameMechBehaviours::MiniGames {

class DartController : public DragControllerBase {
    ENGINE_COMPONENT(DartController)
public:
    void Start() override;
    void OnObjectSelected() override;
    void OnObjectRelease() override;

    DartBehaviour* CurrentDart() const { return _currentDart.get(); }
    // Smoothing the holder: from its start on.
    bool aiming() const { return _enabled; }
    bool firstShot() const { return _firstShot; }

    bool LastShot = false;
    engine::Ref<engine::Transform> Board;

    void Reflect(engine::Fields& f) override;

protected:
    float SmoothTime(float dt) const override {
        return LinearSmoothTime(dt, ControlLerpSensitivity);
    }
    bool Runs() const override { return _enabled; }

private:
    void CreateDart(const engine::TemplateRef& dart);
    const engine::TemplateRef& BlueOrGreen() const;

    engine::TemplateRef _fireDartPrefab;
    engine::TemplateRef _blueDartPrefab;
    engine::TemplateRef _greenDartPrefab;
    bool _firstShot = false;
    engine::Ref<DartBehaviour> _currentDart;
    bool _enabled = false;
};

}  // namespace GameMechBehaviours::MiniGames
