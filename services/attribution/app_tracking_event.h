#pragma once
// An attribution event as the services describe it: a token, optional revenue, ids, and the
// callback and partner parameters as flat lists (key, value, key, value...), made on the first
// add. The manager turns it into the service's own event when it sends it.
#include <optional>
#include <string>
#include <vector>

class AppTrackingEvent {
public:
    explicit AppTrackingEvent(std::string eventToken) : eventToken_(std::move(eventToken)) {}

    void setRevenue(double amount, const std::string& currency);
    void addCallbackParameter(const std::string& key, const std::string& value);
    void addPartnerParameter(const std::string& key, const std::string& value);
    void setTransactionId(const std::string& transactionId) { transactionId_ = transactionId; }
    void setCallbackId(const std::string& callbackId) { callbackId_ = callbackId; }

    const std::string& EventToken() const { return eventToken_; }
    const std::string& Currency() const { return currency_; }
    const std::string& TransactionId() const { return transactionId_; }
    const std::optional<double>& Revenue() const { return revenue_; }
    // Null until the first parameter of its kind is added.
    const std::vector<std::string>* PartnerList() const {
        return partnerList_ ? &*partnerList_ : nullptr;
    }
    const std::vector<std::string>* CallbackList() const {
        return callbackList_ ? &*callbackList_ : nullptr;
    }
    const std::string& CallbackId() const { return callbackId_; }

private:
    std::string eventToken_;
    std::string currency_;
    std::optional<double> revenue_;
    std::string transactionId_;
    std::string callbackId_;
    std::optional<std::vector<std::string>> callbackList_;
    std::optional<std::vector<std::string>> partnerList_;
};
