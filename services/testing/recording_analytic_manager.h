#pragma once
// An analytics hub for tests: every event in the order sent.
#include <optional>
#include <string>
#include <vector>

#include "services/analytics/i_analytic_manager.h"

namespace services::testing {

class RecordingAnalyticManager final : public IAnalyticManager {
public:
    struct Sent {
        std::string name;
        // Absent for an event sent without a table.
        std::optional<AnalyticParameters> parameters;
        std::vector<AnalyticPlatform> platforms;
    };

    void SendEvent(const std::string& label,
                   const std::vector<AnalyticPlatform>& platforms) override;
    void SendEvent(const std::string& label, const AnalyticParameters& parameters) override;

    const std::vector<Sent>& events() const { return events_; }
    std::vector<std::string> Names() const;
    int Count(const std::string& name) const;
    // The last event of that name, or nullptr.
    const Sent* Last(const std::string& name) const;
    void Clear() { events_.clear(); }

private:
    std::vector<Sent> events_;
};

}  // namespace services::testing
