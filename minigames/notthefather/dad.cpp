/*
 * Plays the man's reactions: each public method passes its fixed trigger name to one shared
 * helper, which forwards it to the model's animator.
 */
#include "minigames/notthefather/dad.h"

#include "engine/anim/animator.h"
#include "engine/content/reflect.h"
#include "engine/core/transform.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(Dad);

void Dad::Reflect(engine::Fields& f) {
    f.Field("_modelAnimator", _modelAnimator);
    f.Field("_babyInHandParent", _babyInHandParent);
    f.Field("_dadPhotoParent", _dadPhotoParent);
}

// With no animator bound the reaction is silently skipped.
void Dad::Trigger(const std::string& name) {
    if (auto* animator = _modelAnimator.get()) animator->SetTrigger(name);
}

void Dad::PlayAnim_Idle() {
    Trigger("Idle");
}
// The string, underscore included, has to match the animator's trigger exactly.
void Dad::PlayAnim_Unjustified_Joy() {
    Trigger("Unjustified_Joy");
}
void Dad::PlayAnim_Righteous_Joy() {
    Trigger("Righteous_Joy");
}
void Dad::PlayAnim_Unjustified_Grief() {
    Trigger("Unjustified_Grief");
}
void Dad::PlayAnim_Righteous_Grief() {
    Trigger("Righteous_Grief");
}

}  // namespace GameMechBehaviours::MiniGames
