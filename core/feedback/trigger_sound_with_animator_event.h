#pragma once
// Sounds called by name from authored animation events; `_useAltScream` swaps every request for
// the Wilhelm scream.
#include "core/feedback/sound_types.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace Utilities {

class TriggerSoundWithAnimatorEvent : public engine::Script {
    ENGINE_COMPONENT(TriggerSoundWithAnimatorEvent)
public:
    void TriggerSound(SoundTypes soundTypes);

    void Reflect(engine::Fields& f) override;
    static void RegisterOperations(engine::Operations<TriggerSoundWithAnimatorEvent>& ops);

    bool _useAltScream = false;
};

}  // namespace Utilities
