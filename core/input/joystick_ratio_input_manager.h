#pragma once
// A floating virtual stick: its centre lands under the finger, the finger's offset from the
// centre over the stick's radius steers, and a finger that goes past the rim pulls the centre
// along behind it. It draws nothing; listeners turn the ratio into movement.
#include "core/input/player_input_base.h"
#include "engine/content/registry.h"
#include "engine/core/event.h"
#include "engine/math/math.h"

class JoystickRatio_InputManager : public PlayerInputBase {
    ENGINE_COMPONENT(JoystickRatio_InputManager)
public:
    JoystickRatio_InputManager();

    // The steering ratio (x, y, 0), at most 1 long.
    engine::Event<engine::Vector3> OnDragging;
    engine::Event<> OnRelease;
    // The press's pointer delta (x, y, 0).
    engine::Event<engine::Vector3> OnSelected;

    engine::Vector2 currentDeltaRatio{0.f, 0.f};

    void Start() override;
    void OnObjectDragged(const engine::PointerEventData& data) override;
    void OnObjectSelected(const engine::PointerEventData& data) override;
    void OnObjectReleased(const engine::PointerEventData& data) override;
    void InitOnActivate() override;
    void OnFingerChanged(const engine::PointerEventData& oldFingerData, int newFingerID) override;
    void OnMultitouchOtherFingersDragged(const engine::PointerEventData& data) override;

    const engine::Vector2& dpadCenter() const { return _dpadCenter; }
    float dpadRadius() const { return _dpadRadius; }

private:
    engine::Vector2 _dpadCenter{0.f, 0.f};
    float _dpadRadius = 0.f;
    engine::Vector2 _currentClickPosition{0.f, 0.f};
    float _currentDistance = 0.f;
    engine::Vector2 lastDeltaRatio{0.f, 0.f};
    bool isFirstClick = false;
    bool _isReleased = false;
    int _newTouchIndex = 0;
};
