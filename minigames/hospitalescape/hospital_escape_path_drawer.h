#pragma once
// The pen of one stage. It trails the finger's drag in the floor's plane (local x and z, by the
// unscaled frame time, so drawing keeps pace while the game runs at 0.2), paints the floor
// through the brush under it while a stroke is drawn, and queues the path nodes it crosses.
// Lifting the finger, or touching an outfit, a door, a radar or a respawn area, sends the
// escaper along the queue.
//
// The 0.2 time scale belongs to the stroke: whatever ends the stroke (a release in any state,
// a catch, the end of the level) puts it back to 1.
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/math.h"
#include "engine/ui/event_system.h"
#include "minigames/hospitalescape/hospital_escape_escaper_character_behaviour.h"

namespace GameMechBehaviours::MiniGames {

class AnimatorEventTriggerController;
class HospitalEscapeCollectableObject;
class HospitalEscapeInputManager;

class HospitalEscapePathDrawer : public engine::Script {
    ENGINE_COMPONENT(HospitalEscapePathDrawer)
public:
    static constexpr float kDrawingTimeScale = 0.2f;

    engine::Event<> OnResetDrawings;
    HospitalEscapePath Path;
    engine::Ref<HospitalEscape_EscaperCharacterBehaviour> EscaperBehaviour;
    engine::Ref<engine::GameObject> PainterObj;
    bool _enable = false;

    void Initialize(HospitalEscapeInputManager* inputManager);
    void Activate();
    void Deactivate();
    void EnableInput();
    void DisableInput();
    void SwitchEventTrigger(AnimatorEventTriggerController* newController);
    void OnObjectSelected(const engine::PointerEventData& data);
    void OnObjectDragged(const engine::PointerEventData& data);
    void OnObjectRelease();
    void Respawn();
    void ThiefTraversing(const HospitalEscapePath& path,
                         HospitalEscapeCollectableObject* endCollect);
    // Back to time scale 1 when this pen's stroke slowed the game.
    void RestoreTimeScale();

    bool IsDrawing() const { return _isDrawing; }
    bool PathContainsCollectable() const { return _pathContainsCollectable; }

    void OnTriggerEnter(engine::Collider* other) override;
    void OnDestroy() override { RestoreTimeScale(); }
    void Reflect(engine::Fields& f) override;

private:
    void SlowDown();
    void SetTimeScaleOne();
    void SetPainterActive(bool value);

    engine::Vector3 _targetMovementPosition{0, 0, 0};
    bool _isDrawing = false;
    bool _pathContainsCollectable = false;
    bool _slowedTime = false;
    float MaxZ = 0, MaxX = 0, MinZ = 0, MinX = 0;
    float _smooth = 10.f;
    float _stepSize = 0.01f;
    engine::Ref<HospitalEscapeInputManager> _inputManager;
};

}  // namespace GameMechBehaviours::MiniGames
