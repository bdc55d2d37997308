#pragma once
// A member of the stream's crowd. A good answer masks it ("PuttingMask"); the mask clip's event
// sends it to its spot, where it faces the character and cheers or raises a fist. A "Finish"
// zone on the way stops it there. One without a spot stays where it is and celebrates.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "minigames/common/crowd_member.h"

namespace GameMechBehaviours::MiniGames::Tavenly {

using StartingStyle = MiniGames::StartingStyle;

class TavenlyFollowerBehaviour : public engine::Script {
    ENGINE_COMPONENT_NAMED(TavenlyFollowerBehaviour, "Tavenly.TavenlyFollowerBehaviour")
public:
    static constexpr float kCelebrateDelay = 0.1f;

    Tavenly::StartingStyle StartingStyle = Tavenly::StartingStyle::Standing;
    engine::Ref<engine::Transform> _targetTransform;
    engine::Ref<engine::GameObject> Mask;
    std::vector<engine::AnimationClip> IdleAnims;

    // False when already masked; otherwise takes `spot` unless it has one, and puts the mask on.
    bool PutMaskOn(float speed, engine::Transform* spot);
    void WalkToTarget();
    void RandomlyAnimate();

    bool IsMasked() const { return _isMasked; }
    float Speed() const { return _speed; }

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;

    static void RegisterOperations(engine::Operations<TavenlyFollowerBehaviour>& ops);
    void Reflect(engine::Fields& f) override;

private:
    void FaceCharacter();

    engine::Ref<engine::Animator> _animator;
    bool _isMasked = false;
    float _speed = 1.f;
};

}  // namespace GameMechBehaviours::MiniGames::Tavenly
