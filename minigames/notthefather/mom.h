/*
 * Holds a reference to one animator and offers an idle call plus four reaction calls;
 * NotTheFatherController starts the idle during the opening and picks the reaction from the
 * player's choice and whether the man is the father.
 */
#pragma once
// The woman of the couple: only her reactions.
#include <string>

#include "engine/anim/animator.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace GameMechBehaviours::MiniGames {

class Mom : public engine::Script {
    ENGINE_COMPONENT(Mom)
public:
    engine::Animator* ModelAnimator() const { return _modelAnimator.get(); }

    void PlayAnim_Idle();
    void PlayAnim_Unjustified_Joy();
    void PlayAnim_Righteous_Joy();
    void PlayAnim_Unjustified_Grief();
    void PlayAnim_Righteous_Grief();

    void Reflect(engine::Fields& f) override;

private:
    void Trigger(const std::string& name);

    engine::Ref<engine::Animator> _modelAnimator;
};

}  // namespace GameMechBehaviours::MiniGames
