/*
 * Exposes the handler by name so the ending animation's event can call it and raise the flag that
 * AndroidRateUs polls.
 */
#include "core/ui/overlays/android_rate_us_pop_up_animator_events.h"

namespace UI::Overlays {

ENGINE_REGISTER_COMPONENT(AndroidRateUsPopUpAnimatorEvents);

void AndroidRateUsPopUpAnimatorEvents::RegisterOperations(
    engine::Operations<AndroidRateUsPopUpAnimatorEvents>& ops) {
    ops.Add("OnEndingAnimFinishedAnimEvent",
            &AndroidRateUsPopUpAnimatorEvents::OnEndingAnimFinishedAnimEvent);
}

}  // namespace UI::Overlays
