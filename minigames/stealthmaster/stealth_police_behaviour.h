#pragma once
// An officer: walks back and forth along its points, pausing before a turn of more than 5
// degrees and blind while it turns; its radar cone busts a thief that walks or stands in it.
// A statue it bumps into turns it back once, until it arrives where it came from.
#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"

namespace Utilities {
class TweenWrapper;
}

namespace GameMechBehaviours::MiniGames {

class StealthPlayerBehaviour;

class StealthPoliceBehaviour : public engine::Script {
    ENGINE_COMPONENT(StealthPoliceBehaviour)
public:
    static constexpr float kTurnThreshold = 5.f;
    static constexpr float kTurnTime = 0.5f;
    static constexpr float kTurnPauseMin = 0.25f;
    static constexpr float kTurnPauseMax = 0.4f;
    static constexpr float kTurnPauseExtra = 0.35f;
    static constexpr float kWalkDelay = 0.2f;
    static constexpr float kFaceThiefTime = 0.25f;
    static constexpr float kBustedBlinkTime = 0.3f;
    static constexpr int kBustedBlinkLoops = 4;

    bool isRadarActive = true;
    int direction = 1;

    void Initialize();
    void StartPatrol();
    void StepToNext();
    void HitSomewhere();
    void CancelPolice();
    void TurnToThief();

    int currentIndex() const { return _currentIndex; }
    int nextIndex() const { return _nextIndex; }
    float turningDelay() const { return _turningDelay; }
    float timeBetweenTwoPoints() const { return _timeBetweenTwoPoints; }
    bool hitSomewhere() const { return _hitSomewhere; }
    bool busted() const { return _busted; }
    engine::Collider* radarCollider() const { return _radarCollider.get(); }
    engine::SpriteRenderer* radar() const { return _radar.get(); }
    const std::vector<engine::Ref<engine::Transform>>& patrolPoints() const {
        return _patrolPoints;
    }
    float speed() const { return _speed; }

    void OnTriggerEnter(engine::Collider* other) override;
    void Reflect(engine::Fields& f) override;

private:
    void SetRadar(bool on);
    float YawToward(const engine::Vector3& target) const;
    bool Patrols() const { return _patrolPoints.size() >= 2; }

    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::SpriteRenderer> _radar;
    engine::Ref<engine::Collider> _radarCollider;
    std::vector<engine::Ref<engine::Transform>> _patrolPoints;
    int _currentIndex = 0;
    int _nextIndex = 0;
    float _speed = 1.15f;
    float _timeBetweenTwoPoints = 0.f;
    float _turningDelay = 0.f;
    engine::Vector3 _tempEuler{0.f};
    float _tempAngle = 0.f;
    std::shared_ptr<Utilities::TweenWrapper> _patrolTween;
    bool _hitSomewhere = false;
    bool _busted = false;
    engine::Ref<StealthPlayerBehaviour> _player;
};

}  // namespace GameMechBehaviours::MiniGames
