/*
 * Composes attribution calls into log lines, filling in the event first and describing it
 * afterwards. The stored record supplies the token for TrackUCS, and the advertising identifier is
 * answered through the main thread's queue.
 */
#include "services/devtwins/app_tracking_manager.h"

#include <memory>

#include "engine/core/world.h"
#include "services/boot/bramblecast_logger.h"

namespace Development {
namespace {

[[maybe_unused]] constexpr const char* kLabel = "AppTrackingManager";

// The list is flat, with keys and values taking turns, so steps of two pick the keys: own, x,
// LevelIndex, 12 gives "own,LevelIndex,". A null list gives an empty text.
std::string Keys(const std::vector<std::string>* list) {
    std::string keys;
    if (list)
        for (size_t i = 0; i < list->size(); i += 2) keys += (*list)[i] + ",";
    return keys;
}

}  // namespace

void AppTrackingManager::Initialize(const AppTrackingManagerConfig& config) {
    appTrackingManagerConfig = config;
}

void AppTrackingManager::TrackUCS([[maybe_unused]] bool status) {
    BC_LOG(kLabel,
           BramblecastLogger::Fill("TrackUCS -> eventId : {0} - status : {1}",
                                   {appTrackingManagerConfig ? appTrackingManagerConfig->ucsId : "",
                                    status ? "True" : "False"}));
}

void AppTrackingManager::TrackEvent(AppTrackingEvent& trackingEvent, bool withGameProgressTracing) {
    if (withGameProgressTracing) {
        // The parameters go into the caller's own event, and before the line is composed, so that
        // their keys appear in it.
        for (const auto& entry : GameProgressTracing())
            trackingEvent.addCallbackParameter(entry.first, entry.second.ToString());
    }
    BC_LOG(kLabel, DescribeTrackEvent(trackingEvent));
}

std::string AppTrackingManager::DescribeTrackEvent(const AppTrackingEvent& e) {
    std::string line = "TrackEvent -> Token : " + e.EventToken();
    // An amount is shown only together with its currency.
    if (!e.Currency().empty() && e.Revenue())
        line += BramblecastLogger::Fill("\nRevenue : {0}\nCurrency : {1}",
                                        {AnalyticValue(*e.Revenue()).ToString(), e.Currency()});
    line += "\nCallbackList : " + Keys(e.CallbackList());
    line += "\nPartnerList : " + Keys(e.PartnerList());
    if (!e.TransactionId().empty()) line += "TransactionId : " + e.TransactionId() + " - ";
    if (!e.CallbackId().empty()) line += "CallbackId : " + e.CallbackId() + " - ";
    return line;
}

void AppTrackingManager::RequestAdvertisingId(std::function<void(const std::string&)> onAnswer) {
    // The callback is held in shared storage, so copies of the posted task refer to the same one.
    // An empty callback is skipped when the task runs.
    auto answer = std::make_shared<std::function<void(const std::string&)>>(std::move(onAnswer));
    engine::MainThread::Post([answer] {
        if (*answer) (*answer)("");
    });
}

}  // namespace Development
