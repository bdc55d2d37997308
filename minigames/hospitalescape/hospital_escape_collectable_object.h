#pragma once
// Something on a stage the escaper walks into: a key, an outfit, a stealable object, or the
// door, which is handled as a collectable but never collected (it confuses him without a key
// and unlocks with one).
#include "engine/anim/animator.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/physics/collider.h"
#include "minigames/hospitalescape/hospital_escape_types.h"

namespace GameMechBehaviours::MiniGames {

class HospitalEscape_EscaperCharacterBehaviour;

class HospitalEscapeCollectableObject : public engine::Script {
    ENGINE_COMPONENT(HospitalEscapeCollectableObject)
public:
    static constexpr float kUnlockDelay = 0.6f;
    static constexpr float kHintDelay = 0.2f;
    static constexpr float kFlyTime = 0.2f;
    static constexpr float kShrinkInPlaceTime = 5.f;

    MiniGames::Collectable Collectable = MiniGames::Collectable::Key;
    bool IsHavingAnimator = false;
    engine::Ref<engine::Animator> Animator;
    engine::Ref<engine::Collider> Collider;
    bool IsCollected = false;

    void OnCollected(HospitalEscape_EscaperCharacterBehaviour* escaperBehaviour);
    static bool IsOutfitsEqual(MiniGames::Collectable collectable,
                               const HospitalEscape_EscaperCharacterBehaviour* thief);

    void Reflect(engine::Fields& f) override;
};

}  // namespace GameMechBehaviours::MiniGames
