/*
 * Declares an object that is both a front for the mediation service and a source of events:
 * callers hold it as IGDPRManager, subscribe to its four events and call the operations. The
 * stored decision is reached through static functions, so it can be read or written without an
 * instance.
 */
#pragma once
// The production consent manager over the mediation service's consent interface. The last
// decision is stored as "BC_GDPR_CONSENT" (1: personal data may be collected; nothing stored
// reads as 1).
#include <functional>
#include <vector>

#include "services/boot/i_gdpr_manager.h"

class GDPRManager final : public IGDPRManager {
public:
    GDPRManager();
    ~GDPRManager() override;
    // Not copyable: the subscribed handlers point at this one object, and a copied undo list would
    // remove the same tokens twice.
    GDPRManager(const GDPRManager&) = delete;
    GDPRManager& operator=(const GDPRManager&) = delete;

    static bool BC_GDPR_CONSENT();
    static void set_BC_GDPR_CONSENT(bool value);

    engine::Event<>& OnConsentDialogLoaded() override { return loaded_; }
    engine::Event<const std::string&>& OnConsentDialogFailed() override { return failed_; }
    engine::Event<>& OnConsentDialogShown() override { return shown_; }
    engine::Event<Consent::Status, Consent::Status, bool>& OnConsentStatusChanged() override {
        return statusChanged_;
    }
    std::optional<bool> IsGdprApplicable() override;
    bool ShouldShowConsentDialog() override;
    void LoadConsentDialog() override;
    bool IsConsentDialogReady() override;
    void ShowConsentDialog() override;
    bool CanCollectPersonalInfo() override;
    Consent::Status GetCurrentConsentStatus() override;
    void GrantConsent() override;
    void RevokeConsent() override;

    bool showConsentImmediately() const { return _showConsentImmediately; }

private:
    // True from a show request made before the dialog was ready until the next loaded callback.
    bool _showConsentImmediately = false;
    engine::Event<> loaded_;
    engine::Event<const std::string&> failed_;
    engine::Event<> shown_;
    engine::Event<Consent::Status, Consent::Status, bool> statusChanged_;
    // One closure per subscription made in the constructor, run by the destructor.
    std::vector<std::function<void()>> unsubscribe_;
};
