/*
 * Forwards the consent operations to the mediation service and re-raises its four consent
 * callbacks as this object's own events. The constructor subscribes to the service and keeps one
 * undo closure per subscription, which the destructor runs. A show request that comes before the
 * dialog is loaded sets a flag and starts a load, and the loaded callback then uses up the flag.
 * Status changes also set AdMob's personalisation before they are passed on.
 */
#include "services/boot/gdpr_manager.h"

#include "engine/prefs/player_prefs.h"
#include "sdk/mediation/mediation.h"

namespace {

constexpr const char* kConsentKey = "BC_GDPR_CONSENT";

// The undo closure keeps the event member and the token rather than the handler, as the token is
// what Remove takes.
template <typename Member, typename Handler>
void Subscribe(std::vector<std::function<void()>>& undo, Member member, Handler handler) {
    const engine::EventToken token = (sdk::Mediation::Events().*member).Add(std::move(handler));
    undo.push_back([member, token] {
        // LiveEvents may give null, and then there is nothing to remove from.
        if (sdk::MediationCallbacks* e = sdk::Mediation::LiveEvents()) (e->*member).Remove(token);
    });
}

}  // namespace

GDPRManager::GDPRManager() {
    using C = sdk::MediationCallbacks;
    Subscribe(unsubscribe_, &C::OnConsentDialogLoadedEvent, [this] {
        if (_showConsentImmediately) {
            // Cleared before the call: if the dialog is still not ready, ShowConsentDialog sets
            // the flag again, and clearing it afterwards would lose that request.
            _showConsentImmediately = false;
            ShowConsentDialog();
        }
        loaded_.Raise();
    });
    Subscribe(unsubscribe_, &C::OnConsentDialogFailedEvent,
              [this](const std::string& reason) { failed_.Raise(reason); });
    Subscribe(unsubscribe_, &C::OnConsentDialogShownEvent, [this] { shown_.Raise(); });
    Subscribe(unsubscribe_, &C::OnConsentStatusChangedEvent,
              [this](sdk::MediationConsentStatus oldStatus, sdk::MediationConsentStatus newStatus,
                     bool canCollect) {
                  // AdMob takes the setting with each request, so a decision reaches the loads
                  // that follow without another start of the service.
                  sdk::Mediation::SetAdMobNonPersonalizedAds(canCollect ? "0" : "1");
                  // The casts go through int, so both status enumerations must keep the same
                  // numeric values.
                  statusChanged_.Raise(Consent::Status(int(oldStatus)),
                                       Consent::Status(int(newStatus)), canCollect);
              });
}

GDPRManager::~GDPRManager() {
    // The handlers capture this object, so none may stay subscribed after it is gone.
    for (auto& undo : unsubscribe_) undo();
}

bool GDPRManager::BC_GDPR_CONSENT() {
    return engine::PlayerPrefs::GetInt(kConsentKey, 1) != 0;
}

void GDPRManager::set_BC_GDPR_CONSENT(bool value) {
    engine::PlayerPrefs::SetInt(kConsentKey, value ? 1 : 0);
}

std::optional<bool> GDPRManager::IsGdprApplicable() {
    return sdk::Mediation::IsGdprApplicable();
}

bool GDPRManager::ShouldShowConsentDialog() {
    return sdk::Mediation::ShouldShowConsentDialog();
}

void GDPRManager::LoadConsentDialog() {
    sdk::Mediation::LoadConsentDialog();
}

bool GDPRManager::IsConsentDialogReady() {
    return sdk::Mediation::IsConsentDialogReady();
}

void GDPRManager::ShowConsentDialog() {
    if (IsConsentDialogReady()) {
        sdk::Mediation::ShowConsentDialog();
        return;
    }
    _showConsentImmediately = true;
    LoadConsentDialog();
}

bool GDPRManager::CanCollectPersonalInfo() {
    return sdk::Mediation::CanCollectPersonalInfo();
}

Consent::Status GDPRManager::GetCurrentConsentStatus() {
    return Consent::Status(int(sdk::Mediation::CurrentConsentStatus()));
}

void GDPRManager::GrantConsent() {
    // Stored before the service is told, so a status listener that compares the new answer with
    // the stored one finds them equal.
    set_BC_GDPR_CONSENT(true);
    sdk::Mediation::GrantConsent();
}

void GDPRManager::RevokeConsent() {
    set_BC_GDPR_CONSENT(false);
    sdk::Mediation::RevokeConsent();
}
