#pragma once
// The climber on the rope. A hold pushes him off the wall, down and out, then back against it,
// swing after swing while the finger stays down; lifting brings him back to the wall, where he
// stops. What he runs into on the way (deadly things, awnings, clothes, coins, the finish line)
// answers through the collision table, and the rope lets go of him when the attempt ends.
#include <memory>
#include <string>

#include "core/util/anim_event_trigger_detector.h"
#include "core/util/tween_wrapper.h"
#include "engine/anim/animator.h"
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"

namespace engine {
class Collider;
}

namespace GameMechBehaviours::MiniGames {

class RopeDropInput;
class RopeDropRopeHolders;

class RopeDropCharacter : public engine::Script {
    ENGINE_COMPONENT(RopeDropCharacter)
public:
    static constexpr float kPushTime = 1.25f;
    static constexpr float kTurnBackTime = 0.5f;
    static constexpr float kReturnTime = 0.75f;
    static constexpr float kSinkTime = 0.5f;
    static constexpr float kSinkBelowObstacle = 10.f;
    static constexpr int kPuffParticles = 500;

    engine::Event<> DiedFinished;
    engine::Event<> Died;
    engine::Event<> WonFinished;
    engine::Event<> Won;
    engine::Event<> CloseTuto;

    engine::Ref<engine::Animator> _animator;
    engine::Ref<Utilities::AnimEventTriggerDetector> _animEventTriggerDetector;
    engine::Ref<engine::ParticleSystem> _puff;
    engine::Ref<engine::Transform> _rope;
    engine::Ref<engine::GameObject> _oldpants;
    engine::Ref<engine::GameObject> _pants;
    engine::Ref<engine::GameObject> _shirt;
    engine::Ref<MiniGames::RopeDropRopeHolders> RopeDropRopeHolders;
    engine::Ref<RopeDropInput> _inputManager;

    float _swingZ = -15.f;  // authored as a depth from the wall, absolute after Initialize
    float _swingYHalf = 10.f;
    float _startZ = 0.f;
    bool _interactable = false;
    bool _swinging = false;
    engine::Vector3 _targetMovementPosition{0.f};
    std::shared_ptr<Utilities::TweenWrapper> _moveTween;

    void Initialize(RopeDropInput* inputManager);
    void Destroy();

    void OnSelected();
    void OnReleased();
    void ReupdateMoveTween();
    void SetEndAnim(int index);
    void DeactivateRope();
    void OnAnimEvent(const std::string& key);

    void OnTriggerEnter(engine::Collider* other) override;
    void OnDestroy() override;
    void Reflect(engine::Fields& f) override;

private:
    void CancelMove();
    void Keep(engine::TweenDescr& tween);
    void Land();
    void Speed(float value);
    void Trigger(const char* name);
    engine::Transform* Model() const;
};

}  // namespace GameMechBehaviours::MiniGames
