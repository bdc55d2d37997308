/*
 * Gives the rest of the game one place to reach a house's parts and report its events. The mini
 * game manager activates the level's object, calls Initialize with the hint object, and later
 * calls UnlockDoor on a win or Busted on a loss. The getters hand out raw pointers from the stored
 * references, so callers that can run without a part being set must test for null.
 */
#pragma once
// One authored house of StealthMaster: the thief, the key, the door and exit, the officers.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/animation_curve.h"
#include "engine/physics/collider.h"
#include "minigames/stealthmaster/stealth_player_behaviour.h"
#include "minigames/stealthmaster/stealth_player_thief_behaviour.h"
#include "minigames/stealthmaster/stealth_police_behaviour.h"

namespace GameMechBehaviours::MiniGames {

class StealthLevelManager : public engine::Script {
    ENGINE_COMPONENT(StealthLevelManager)
public:
    static constexpr float kKeyVanishTime = 0.3f;

    void Initialize(engine::GameObject* tutorialAnimator);
    void TakeKey();
    void Busted();
    void UnlockDoor();

    StealthPlayerBehaviour* thiefMovementController() const {
        return _thiefMovementController.get();
    }
    StealthPlayerThiefBehaviour* thiefBehaviour() const { return _thiefBehaviour.get(); }
    // The tests expect it to be disabled as soon as the key is taken, while its object goes
    // inactive within 0.45 s.
    engine::Collider* keyCollider() const { return _keyCollider.get(); }
    engine::Transform* exitPoint() const { return _exitPoint.get(); }
    const std::vector<engine::Ref<StealthPoliceBehaviour>>& polices() const { return _polices; }

    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<StealthPlayerBehaviour> _thiefMovementController;
    engine::Ref<StealthPlayerThiefBehaviour> _thiefBehaviour;
    engine::Ref<engine::Collider> _keyCollider;
    engine::AnimationCurve curve;
    engine::Ref<engine::Animator> _environmentAnimator;
    engine::Ref<engine::Transform> _exitPoint;
    std::vector<engine::Ref<StealthPoliceBehaviour>> _polices;
};

}  // namespace GameMechBehaviours::MiniGames
