/*
 * Forwards a sound request from an animation event to SoundManager::PlayOneShot, first swapping
 * the sound when _useAltScream is set.
 */
#include "core/feedback/trigger_sound_with_animator_event.h"

#include "core/feedback/sound_manager.h"
#include "engine/content/reflect.h"

namespace Utilities {

ENGINE_REGISTER_COMPONENT(TriggerSoundWithAnimatorEvent);

void TriggerSoundWithAnimatorEvent::TriggerSound(SoundTypes soundTypes) {
    SoundManager::PlayOneShot(_useAltScream ? SoundTypes::Wilhelm : soundTypes, 1.0f, true, false,
                              1.0f);
}

void TriggerSoundWithAnimatorEvent::Reflect(engine::Fields& f) {
    f.Field("_useAltScream", _useAltScream);
}

void TriggerSoundWithAnimatorEvent::RegisterOperations(
    engine::Operations<TriggerSoundWithAnimatorEvent>& ops) {
    // Animation events look the method up by this string, so it must match the name authored in
    // them.
    ops.Add("TriggerSound", &TriggerSoundWithAnimatorEvent::TriggerSound);
}

}  // namespace Utilities
