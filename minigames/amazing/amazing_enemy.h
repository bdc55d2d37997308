#pragma once
// A watcher: it looks toward the player 3.5 to 5.5 s after the start and 4.5 to 6 s after each
// look ends. Its look animation decides how long the vision box is on: "Warning" turns it on,
// the closing event turns it off and schedules the next look.
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/physics/box_collider.h"

namespace Utilities {
class AnimEventTriggerDetector;
class TweenWrapper;
}  // namespace Utilities

namespace GameMechBehaviours::MiniGames {

class Amazing_Enemy : public engine::Script {
    ENGINE_COMPONENT(Amazing_Enemy)
public:
    static constexpr float kFirstLookDelay = 3.5f;
    static constexpr float kFirstLookSpread = 2.f;
    static constexpr float kNextLookDelay = 4.5f;
    static constexpr float kNextLookSpread = 1.5f;

    void InitEnemy();
    void StartLookingSequence(float delay);
    void EvaluateEvent(const std::string& value);
    // For authored bindings; no code of the game calls it.
    void Suspecting(bool value);

    bool suspecting() const { return _suspecting; }
    engine::BoxCollider* visionBox() const { return _collider.get(); }
    engine::Animator* animator() const { return _animator.get(); }
    // The game time the scheduled look is due, or a negative number when none is.
    double nextLookAt() const { return _nextLookAt; }

    void OnDestroy() override;
    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<Utilities::AnimEventTriggerDetector> _animEvent;
    engine::Ref<engine::BoxCollider> _collider;
    std::shared_ptr<Utilities::TweenWrapper> _tween;
    bool _suspecting = false;
    bool _subscribed = false;
    double _nextLookAt = -1;
};

}  // namespace GameMechBehaviours::MiniGames
