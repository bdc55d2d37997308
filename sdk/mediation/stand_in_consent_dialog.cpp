/*
 * Shows the consent question and routes its two buttons to Allow and Deny, which reach the
 * caller's callback through the base class's one-time Answer.
 */
#include "sdk/mediation/stand_in_consent_dialog.h"

namespace sdk {

ENGINE_REGISTER_COMPONENT(StandInConsentDialog);

void StandInConsentDialog::Reflect(engine::Fields& f) {
    f.Field("_allowButton", _allowButton);
    f.Field("_denyButton", _denyButton);
}

void StandInConsentDialog::Open(std::function<void(bool)> onChoice) {
    // A dialog already open keeps its first callback and listeners.
    if (!BeginOpen(std::move(onChoice))) return;
    Listen(_allowButton, this, &StandInConsentDialog::Allow);
    Listen(_denyButton, this, &StandInConsentDialog::Deny);
}

}  // namespace sdk
