#pragma once
// A guard: its own trigger collider is its radar, shown by a sprite on the floor. It sleeps,
// stands, patrols a loop of points in 3 s legs, or turns between directions in 1 s turns; its
// loops are chains of tweens and delayed calls on its own object, which StopPatrol cancels.
// The radar collider is on only while the radar shows its default colour, and a look-around
// guard facing its first direction (of two or more) looks away from the floor it guards.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "minigames/hospitalescape/hospital_escape_types.h"

namespace GameMechBehaviours::MiniGames {

class AnimatorEventTriggerController;

class HospitalEscapeNurseBehaviour : public engine::Script {
    ENGINE_COMPONENT(HospitalEscapeNurseBehaviour)
public:
    static constexpr float kPatrolLegTime = 3.f;
    static constexpr float kFaceTime = 1.f;
    static constexpr float kLookTurnTime = 1.f;
    static constexpr float kRadarColorTime = 0.5f;

    MiniGames::StartStatus StartStatus = MiniGames::StartStatus::Idle;
    engine::Ref<engine::Animator> Animator;
    engine::Color DefaultColor = engine::Color::White();
    bool IsPatrolling = false;
    engine::Ref<engine::SpriteRenderer> RadarLight;

    void Initialize();
    void PatrolToNextPoint();
    void LookToNextRot();
    void RadarColorChange(const engine::Color& color);
    void DisableRadar();
    void StopPatrol();
    void FocusAndLookAtObj(const engine::Vector3& targetPosition, float rotateTime);

    engine::Collider* collider() const { return _collider.get(); }
    int CurrentPatrolIndex() const { return _currentPatrolIndex; }

    void Reflect(engine::Fields& f) override;

private:
    void SetTrigger(const char* name);
    // False (logged) when the loop has no point to take.
    bool HasPoints(const char* loop) const;

    std::vector<engine::Ref<engine::Transform>> _patrolPoints;
    float _delayTime = 0.f;
    bool IsHavingAnimTrigger = false;
    engine::Ref<AnimatorEventTriggerController> AnimTrigger;
    int _currentPatrolIndex = 0;
    engine::Ref<engine::Collider> _collider;
};

}  // namespace GameMechBehaviours::MiniGames
