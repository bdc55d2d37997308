/*
 * Plays the woman's reactions the way Dad does his, with the same five trigger names sent through
 * one helper, but binds only an animator.
 */
#include "minigames/notthefather/mom.h"

#include "engine/anim/animator.h"
#include "engine/content/reflect.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(Mom);

void Mom::Reflect(engine::Fields& f) {
    f.Field("_modelAnimator", _modelAnimator);
}

// Does nothing when no animator is bound, so callers need not check.
void Mom::Trigger(const std::string& name) {
    if (auto* animator = _modelAnimator.get()) animator->SetTrigger(name);
}

void Mom::PlayAnim_Idle() {
    Trigger("Idle");
}
void Mom::PlayAnim_Unjustified_Joy() {
    Trigger("Unjustified_Joy");
}
void Mom::PlayAnim_Righteous_Joy() {
    Trigger("Righteous_Joy");
}
void Mom::PlayAnim_Unjustified_Grief() {
    Trigger("Unjustified_Grief");
}
void Mom::PlayAnim_Righteous_Grief() {
    Trigger("Righteous_Grief");
}

}  // namespace GameMechBehaviours::MiniGames
