#pragma once
// The consent manager behind the root's GDPRManager field, in slot order: the four
// notifications (each event offers its add and remove), then the consent operations.
#include <optional>
#include <string>

#include "engine/core/event.h"
#include "services/boot/consent.h"

class IGDPRManager {
public:
    virtual ~IGDPRManager() = default;

    virtual engine::Event<>& OnConsentDialogLoaded() = 0;
    virtual engine::Event<const std::string&>& OnConsentDialogFailed() = 0;
    virtual engine::Event<>& OnConsentDialogShown() = 0;
    virtual engine::Event<Consent::Status, Consent::Status, bool>& OnConsentStatusChanged() = 0;
    // Empty while the service has not decided.
    virtual std::optional<bool> IsGdprApplicable() = 0;
    virtual bool ShouldShowConsentDialog() = 0;
    virtual void LoadConsentDialog() = 0;
    virtual bool IsConsentDialogReady() = 0;
    virtual void ShowConsentDialog() = 0;
    virtual bool CanCollectPersonalInfo() = 0;
    virtual Consent::Status GetCurrentConsentStatus() = 0;
    virtual void GrantConsent() = 0;
    virtual void RevokeConsent() = 0;
};
