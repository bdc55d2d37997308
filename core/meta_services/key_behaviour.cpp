/*
 * Keeps a key's used flag and plays the matching animation; the flag changes even when the
 * animator is missing or disabled, as only the trigger is skipped.
 */
#include "core/meta_services/key_behaviour.h"

#include "engine/anim/animator.h"

ENGINE_REGISTER_COMPONENT(KeyBehaviour);

void KeyBehaviour::Reflect(engine::Fields& f) {
    f.Field("_animator", _animator);
}

void KeyBehaviour::ResetKey() {
    _isUsed = false;
    Trigger("Reset");
}

void KeyBehaviour::UseKey() {
    _isUsed = true;
    Trigger("Use");
}

void KeyBehaviour::Trigger(const char* name) {
    if (auto* anim = _animator.get(); anim && anim->isActiveAndEnabled()) anim->SetTrigger(name);
}
