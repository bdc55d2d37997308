#include "sdk/mediation/stand_in_consent_dialog.h"

#include "engine/core/world.h"

namespace sdk {

ENGINE_REGISTER_COMPONENT(StandInConsentDialog);

void StandInConsentDialog::Reflect(engine::Fields& f) {
    f.Field("_allowButton", _allowButton);
    f.Field("_denyButton", _denyButton);
}

void StandInConsentDialog::Open(std::function<void(bool)> onChoice) {
    if (open_) return;
    open_ = true;
    onChoice_ = std::move(onChoice);
    if (_allowButton) {
        _allowButton->onClick.RemoveListener(this, &StandInConsentDialog::Allow);
        _allowButton->onClick.AddListener(this, &StandInConsentDialog::Allow);
    }
    if (_denyButton) {
        _denyButton->onClick.RemoveListener(this, &StandInConsentDialog::Deny);
        _denyButton->onClick.AddListener(this, &StandInConsentDialog::Deny);
    }
}

void StandInConsentDialog::Choose(bool allowed) {
    if (!open_) return;
    open_ = false;
    auto onChoice = std::move(onChoice_);
    onChoice_ = nullptr;
    engine::Destroy(gameObject());
    if (onChoice) onChoice(allowed);
}

void StandInConsentDialog::OnDestroy() {
    // Taken down by someone else (a world that ends): the question stays unanswered.
    open_ = false;
    onChoice_ = nullptr;
}

}  // namespace sdk
