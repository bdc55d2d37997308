#pragma once
// Moves the tool over the skin: the finger's horizontal axis moves the target along z, the
// vertical along y, and the depth x follows both so the tool keeps to the curve of the body.
// The holder follows with half-life smoothing and turns about y by its z.
#include "minigames/common/drag_controller_base.h"

namespace GameMechBehaviours::MiniGames::TattooErase {

class InputManager;

class BrushController : public DragControllerBase {
    ENGINE_COMPONENT_NAMED(BrushController, "TattooErase.BrushController")
public:
    static constexpr float kCurveDepth = 2.5f;

    void Initialize(InputManager* inputManager);
    // The target back at the start, and finger movement ignored until Continue.
    void Reset();
    void Continue() { _dontMove = false; }
    void Move(const engine::PointerEventData& pointerData) override;
    void OnObjectSelected() override;
    void OnObjectRelease() override { _moving = false; }
    void Update() override;
    void ApplyRule();

    bool moving() const { return _moving; }
    bool dontMove() const { return _dontMove; }

    static void RegisterOperations(engine::Operations<BrushController>& ops);
    void Reflect(engine::Fields& f) override;

protected:
    float SmoothTime(float dt) const override {
        return HalfLifeSmoothTime(dt, ControlLerpSensitivity);
    }
    bool SubscribeOnStart() const override { return false; }

private:
    float _zMin = -1.f;
    float _zMax = 1.f;
    bool _useCurve = false;
    engine::Vector3 _startPos{0.f};
    bool _moving = false;
    bool _dontMove = false;
};

}  // namespace GameMechBehaviours::MiniGames::TattooErase
