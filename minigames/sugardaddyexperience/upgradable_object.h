#pragma once
// Something the money gun buys. Every banknote that lands pays 10 towards `_price`: the mask
// slides from where it was authored towards x 4.31 as the progress grows, the object shakes
// and its love particles pulse. Once the progress reaches the price the object is bought, one
// time only: the animator plays "Bought", the price tag leaves, the partner turns sad and
// `OnUpgraded` is raised. Later hits still count and set "Buy" but change nothing else.
#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/render/particle_system.h"
#include "minigames/common/scene_event.h"
#include "minigames/sugardaddyexperience/partner_behaviour.h"

namespace GameMechBehaviours::MiniGames {

class UpgradableObject : public engine::Script {
    ENGINE_COMPONENT(UpgradableObject)
public:
    static constexpr const char* kBought = "Bought";
    static constexpr const char* kBuy = "Buy";
    static constexpr const char* kExit = "Exit";
    static constexpr int kProgressPerHit = 10;
    static constexpr float kMaskEndX = 4.31f;
    static constexpr float kLovePeakRate = 50.f;
    static constexpr float kLoveHalfSeconds = 0.1f;
    static constexpr float kShakeScale = 1.025f;
    static constexpr float kShakeSeconds = 0.22f;

    SceneEvent OnUpgraded;

    void Start() override;

    void OnParticleHit();
    void CheckPrice();
    void TweenOnHit();
    // The release's reset of the "Buy" trigger.
    void CancelHit();

    int CurrentProgress() const { return _currentProgress; }
    void set_CurrentProgress(int value);
    int price() const { return _price; }
    bool upgraded() const { return _upgraded; }
    engine::Transform* maskTransform() const { return _maskTransform.get(); }
    engine::GameObject* poorObject() const { return _poorObject.get(); }
    engine::ParticleSystem* loveParticle() const { return _loveParticle.get(); }
    PartnerBehaviour* partner() const { return _partnerBehaviour.get(); }

    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::Animator> _uiAnimator;
    engine::Ref<engine::GameObject> _poorObject;
    engine::Ref<engine::ParticleSystem> _loveParticle;
    engine::Ref<PartnerBehaviour> _partnerBehaviour;
    engine::Ref<engine::Transform> _maskTransform;
    engine::Vector3 _initialPositionOfMask{0.f, 0.f, 0.f};
    engine::Vector3 _currentPositionOfMask{0.f, 0.f, 0.f};
    int _price = 100;
    int _currentProgress = 0;
    bool _upgraded = false;
    bool _tweening = false;
    engine::Vector3 _extendedScale{1.f, 1.f, 1.f};
    uint64_t _loveTween = 0;
};

}  // namespace GameMechBehaviours::MiniGames
