#pragma once
// The cameraman: carried along the path by his spline follower, steered sideways by drags, and
// made to stumble by the obstacles his trigger runs into.
#include "core/input/player_input_base.h"
#include "engine/anim/animator.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/spline/spline_follower.h"
#include "engine/ui/event_system.h"

namespace GameMechBehaviours::MiniGames {

// Drags anywhere on the minigame's canvas.
class CanvasInputHandler : public PlayerInputBase {
    ENGINE_COMPONENT(CanvasInputHandler)
public:
    engine::Event<const engine::PointerEventData&> DragInput;

    void OnMultitouchOtherFingersDragged(const engine::PointerEventData&) override {}
    void OnObjectDragged(const engine::PointerEventData& data) override { DragInput.Raise(data); }
    void OnObjectSelected(const engine::PointerEventData&) override {}
    void OnObjectReleased(const engine::PointerEventData&) override {}
    void OnFingerChanged(const engine::PointerEventData&, int) override {}
    void InitOnActivate() override { MultiTouchSupport = _multiTouchOn; }
    void Reflect(engine::Fields& f) override;

private:
    bool _multiTouchOn = false;
};

class PlayerController : public engine::Script {
    ENGINE_COMPONENT(PlayerController)
public:
    engine::Event<> OnUpdate;

    engine::SplineFollower* follower() const { return _follower.get(); }
    engine::Animator* animator() const { return _playerAnimator.get(); }
    engine::Transform* sideTarget() const { return _sideMovTargetTransform.get(); }
    engine::Transform* sideParent() const { return _sideMovParent.get(); }

    // Moves the sideways target by the drag: frame time x speed x pixels, within the clamps.
    void Move_Sides(const engine::PointerEventData& data);
    // Eases the model towards the sideways target, one frame's worth.
    void LerpSideMovement();

    void Update() override { OnUpdate.Raise(); }
    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::SplineFollower> _follower;
    engine::Ref<engine::Animator> _playerAnimator;
    engine::Ref<engine::Transform> _sideMovTargetTransform;
    engine::Ref<engine::Transform> _sideMovParent;
    float _directionSpeed = 2.f;
    float _smooth = 10.f;
    float _xClampMin = -5.f;
    float _xClampMax = 5.f;
    float _deltaX = 0.f;
    float _xTranslation = 0.f;
};

enum class TriggerType : int { Obstacle = 0 };

// Something on the path. Once run into it stops being a trigger and, with a body, flies off.
class TriggerObject : public engine::Script {
    ENGINE_COMPONENT(TriggerObject)
public:
    TriggerType triggerType() const { return _triggerType; }
    bool Triggered() const { return _triggered; }
    void SetTriggered(bool value) { _triggered = value; }
    void OnTriggered(const engine::Vector3& forceDirection);
    void Reflect(engine::Fields& f) override;

private:
    TriggerType _triggerType = TriggerType::Obstacle;
    bool _triggered = false;
};

// The cameraman's trigger volume.
class PlayerTrigger : public engine::Script {
    ENGINE_COMPONENT(PlayerTrigger)
public:
    void OnTriggerEnter(engine::Collider* other) override;
};

// Relays an animation clip's event to what the scene binds.
class AnimationEventTrigger : public engine::Script {
    ENGINE_COMPONENT(AnimationEventTrigger)
public:
    std::vector<engine::OperationBinding> AnimationEvent;

    void AnimationEventFunction();
    static void RegisterOperations(engine::Operations<AnimationEventTrigger>& ops);
    void Reflect(engine::Fields& f) override;
};

}  // namespace GameMechBehaviours::MiniGames

template <>
struct engine::EnumNames<GameMechBehaviours::MiniGames::TriggerType> {
    static const EnumTable& Get();
};
