/*
 * Fills the optional parts of an event, always adding a key together with its value so that list
 * lengths stay even.
 */
#include "services/attribution/app_tracking_event.h"

void AppTrackingEvent::setRevenue(double amount, const std::string& currency) {
    revenue_ = amount;
    currency_ = currency;
}

// A repeated key is appended as another pair; the earlier one stays.
void AppTrackingEvent::addCallbackParameter(const std::string& key, const std::string& value) {
    if (!callbackList_) callbackList_.emplace();
    callbackList_->push_back(key);
    callbackList_->push_back(value);
}

void AppTrackingEvent::addPartnerParameter(const std::string& key, const std::string& value) {
    if (!partnerList_) partnerList_.emplace();
    partnerList_->push_back(key);
    partnerList_->push_back(value);
}
