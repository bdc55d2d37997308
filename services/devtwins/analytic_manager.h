#pragma once
// The analytics hub's twin: it sends nothing anywhere. Calls wait on nothing but its own
// Initialize (an event sent before it is dropped; being enabled changes nothing), some inputs
// are checked (an empty platform list, a parameter of a type the back-ends can't take: error
// lines in every build), and the rest only describes the call on the services' informational
// log, which exists in builds with VX_BC_LOGS. The Describe... functions compose those lines.
#include <string>
#include <vector>

#include "services/analytics/analytic_manager_base.h"

namespace Development {

class AnalyticManager final : public AnalyticManagerBase {
public:
    void Initialize() override { isInitialized = true; }
    void SetConsentStatus(bool consentStatus) override;

    void SendEvent(const std::string& label,
                   const std::vector<AnalyticPlatform>& platforms) override;
    void SendEvent(const std::string& label, float value,
                   const std::vector<AnalyticPlatform>& platforms) override;
    void SendEvent(const std::string& label, const AnalyticParameters& parameters) override;
    void SendEvent(const std::string& label, const AnalyticParameters& parameters,
                   float value) override;
    void SendEvent(const std::string& label, const AnalyticParameters& parameters,
                   const std::vector<AnalyticPlatform>& platforms) override;
    void SetCustomDimension(const std::string& label, int value,
                            const DimensionTable& dimension) override;
    void SetCustomDimension01(int value, const DimensionTable& dimension) override;
    void SetCustomDimension02(int value, const DimensionTable& dimension) override;
    void SetCustomDimension03(int value, const DimensionTable& dimension) override;
    void SetUserProperty(const std::string& propertyLabel, int value,
                         const std::vector<int>& valueList) override;
    void SetUserProperty(const std::string& propertyLabel, const std::string& value) override;
    void SetUserProperties(
        const std::vector<std::pair<std::string, std::string>>& properties) override;
    void HandleApplicationPause(bool) override {}

    // The informational lines, as the calls compose them.
    static std::string DescribeSendEvent(const std::string& label,
                                         const std::vector<AnalyticPlatform>& platforms);
    static std::string DescribeSendEvent(const std::string& label, float value,
                                         const std::vector<AnalyticPlatform>& platforms);
    // Only the values of the types the back-ends take; the others are left out.
    static std::string DescribeSendEvent(const std::string& label,
                                         const AnalyticParameters& parameters);
    static std::string DescribeSendEvent(const std::string& label,
                                         const AnalyticParameters& parameters, float value);
    static std::string DescribeDimension(const std::string& operation, int value,
                                         const DimensionTable& dimension, bool nearest);
    static std::string DescribeUserProperty(const std::string& propertyLabel, int value,
                                            const std::vector<int>& valueList);
};

}  // namespace Development
