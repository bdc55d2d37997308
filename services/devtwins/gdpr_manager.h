#pragma once
// The consent twin answers without a mediation service: consent applies, no dialog is needed
// (one would be ready), personal data may be collected and the player has consented. Asking it
// to load or show the dialog, grant or revoke does nothing, and its four notifications are
// never raised. The stored decision is the production one's.
#include "services/boot/i_gdpr_manager.h"

namespace Development {

class GDPRManager final : public IGDPRManager {
public:
    static bool BC_GDPR_CONSENT();
    static void set_BC_GDPR_CONSENT(bool value);

    engine::Event<>& OnConsentDialogLoaded() override { return loaded_; }
    engine::Event<const std::string&>& OnConsentDialogFailed() override { return failed_; }
    engine::Event<>& OnConsentDialogShown() override { return shown_; }
    engine::Event<Consent::Status, Consent::Status, bool>& OnConsentStatusChanged() override {
        return statusChanged_;
    }
    std::optional<bool> IsGdprApplicable() override { return true; }
    bool ShouldShowConsentDialog() override { return false; }
    void LoadConsentDialog() override {}
    bool IsConsentDialogReady() override { return true; }
    void ShowConsentDialog() override {}
    bool CanCollectPersonalInfo() override { return true; }
    Consent::Status GetCurrentConsentStatus() override { return Consent::Status::Consented; }
    void GrantConsent() override {}
    void RevokeConsent() override {}

private:
    engine::Event<> loaded_;
    engine::Event<const std::string&> failed_;
    engine::Event<> shown_;
    engine::Event<Consent::Status, Consent::Status, bool> statusChanged_;
};

}  // namespace Development
