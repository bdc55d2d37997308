/*
 * Keeps calls made through the analytics interface in memory so that a test can inspect them
 * afterwards. Events go into a private list read through the query methods, while user properties,
 * consent and pauses sit in public fields the test reads directly. The enabled and initialized
 * flags are only stored and reported back; they hold nothing back from being recorded.
 */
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
        // Present for an event sent with a value.
        std::optional<float> value;
    };

    void Initialize() override { initialized_ = true; }
    bool IsInitialized() const override { return initialized_; }
    void EnableAnalytics() override { enabled_ = true; }
    void DisableAnalytics() override { enabled_ = false; }
    bool IsEnabled() const override { return enabled_; }
    void SetConsentStatus(bool consentStatus) override { consent = consentStatus; }
    void SendEvent(const std::string& label,
                   const std::vector<AnalyticPlatform>& platforms) override;
    void SendEvent(const std::string& label, float value,
                   const std::vector<AnalyticPlatform>& platforms) override;
    void SendEvent(const std::string& label, const AnalyticParameters& parameters) override;
    void SendEvent(const std::string& label, const AnalyticParameters& parameters,
                   float value) override;
    // Custom dimensions are accepted and dropped, so a test cannot observe them here.
    void SetCustomDimension(const std::string&, int, const DimensionTable&) override {}
    void SetCustomDimension01(int, const DimensionTable&) override {}
    void SetCustomDimension02(int, const DimensionTable&) override {}
    void SetCustomDimension03(int, const DimensionTable&) override {}
    // Only the text overload below is recorded; this integer one leaves no trace.
    void SetUserProperty(const std::string&, int, const std::vector<int>&) override {}
    void SetUserProperty(const std::string& propertyLabel, const std::string& value) override {
        userProperties.emplace_back(propertyLabel, value);
    }
    void HandleApplicationPause(bool paused) override { pauses.push_back(paused); }
    void SendEvent(const std::string& label, const AnalyticParameters& parameters,
                   const std::vector<AnalyticPlatform>& platforms) override;
    // Appends to the same list as the single setter, so two pairs in one call look the same as two
    // separate calls.
    void SetUserProperties(
        const std::vector<std::pair<std::string, std::string>>& properties) override {
        userProperties.insert(userProperties.end(), properties.begin(), properties.end());
    }

    // Text user properties in the order set, one or many at a time.
    std::vector<std::pair<std::string, std::string>> userProperties;

    // Empty until consent is first set, which keeps "never told" apart from "refused"; a later
    // call overwrites the earlier value.
    std::optional<bool> consent;
    std::vector<bool> pauses;

    const std::vector<Sent>& events() const { return events_; }
    std::vector<std::string> Names() const;
    int Count(const std::string& name) const;
    // The last event of that name, or nullptr.
    const Sent* Last(const std::string& name) const;
    // Forgets events only; user properties, consent, pauses and both flags survive.
    void Clear() { events_.clear(); }

private:
    std::vector<Sent> events_;
    bool initialized_ = false;
    bool enabled_ = false;
};

}  // namespace services::testing
