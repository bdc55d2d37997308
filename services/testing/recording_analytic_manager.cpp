/*
 * Stores what each SendEvent overload was given as one record at the end of a shared list, and
 * answers questions by name from that list. Whatever an overload does not take is filled in here,
 * so all records have the same shape. Neither the enabled nor the initialized flag is consulted,
 * so events sent while analytics is off are recorded too.
 */
#include "services/testing/recording_analytic_manager.h"

namespace services::testing {

void RecordingAnalyticManager::SendEvent(const std::string& label,
                                         const std::vector<AnalyticPlatform>& platforms) {
    events_.push_back({label, std::nullopt, platforms, std::nullopt});
}

void RecordingAnalyticManager::SendEvent(const std::string& label,
                                         const AnalyticParameters& parameters) {
    // With no platform list from the caller, the full set is stored, not an empty list.
    events_.push_back({label, parameters, AllAnalyticPlatforms(), std::nullopt});
}

void RecordingAnalyticManager::SendEvent(const std::string& label, float value,
                                         const std::vector<AnalyticPlatform>& platforms) {
    events_.push_back({label, std::nullopt, platforms, value});
}

void RecordingAnalyticManager::SendEvent(const std::string& label,
                                         const AnalyticParameters& parameters, float value) {
    events_.push_back({label, parameters, AllAnalyticPlatforms(), value});
}

void RecordingAnalyticManager::SendEvent(const std::string& label,
                                         const AnalyticParameters& parameters,
                                         const std::vector<AnalyticPlatform>& platforms) {
    events_.push_back({label, parameters, platforms, std::nullopt});
}

std::vector<std::string> RecordingAnalyticManager::Names() const {
    std::vector<std::string> out;
    for (auto& e : events_) out.push_back(e.name);
    return out;
}

int RecordingAnalyticManager::Count(const std::string& name) const {
    int n = 0;
    // The comparison adds 1 or 0; names must match exactly, including case.
    for (auto& e : events_) n += e.name == name;
    return n;
}

const RecordingAnalyticManager::Sent* RecordingAnalyticManager::Last(
    const std::string& name) const {
    // Walks from the newest record back, so the first match is the latest: for a, b, a, Last("a")
    // gives the third.
    for (auto it = events_.rbegin(); it != events_.rend(); ++it)
        if (it->name == name) return &*it;
    return nullptr;
}

}  // namespace services::testing
