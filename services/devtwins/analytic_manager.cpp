/*
 * Turns analytics calls into lines of text for the log and sends none of them on. Most calls go
 * through a matching function that composes the line from its arguments alone, so the text can be
 * checked without reading the log. The event calls first look at isInitialized, then check their
 * input and report errors, and log last; the consent, dimension and user property calls log
 * without looking at that flag. Arguments used only in a log line are marked as possibly unused,
 * since that log is not part of every build.
 */
#include "services/devtwins/analytic_manager.h"

#include <cstdlib>
#include <optional>
#include <variant>

#include "engine/core/log.h"
#include "services/analytics/analytic_buckets.h"
#include "services/boot/bramblecast_logger.h"

namespace Development {
namespace {

[[maybe_unused]] constexpr const char* kLabel = "AnalyticManager";

const char* PlatformName(AnalyticPlatform platform) {
    switch (platform) {
        case AnalyticPlatform::GameAnalytics:
            return "GameAnalytics";
        case AnalyticPlatform::Firebase:
            return "Firebase";
        case AnalyticPlatform::Facebook:
            return "Facebook";
    }
    // Reached only by a value outside the three enumerators. The switch has no default, so a
    // compiler can warn when a new platform is added without a name here.
    return "?";
}

// Text, float, double, int and long reach the back-ends; a flag or a missing value does not.
bool TakenType(const AnalyticValue& value) {
    const auto& v = value.value();
    // The whole number types are matched exactly: int and int64_t are separate alternatives, and a
    // value holds just one of them.
    return std::holds_alternative<std::string>(v) || std::holds_alternative<float>(v) ||
           std::holds_alternative<double>(v) || std::holds_alternative<int>(v) ||
           std::holds_alternative<int64_t>(v);
}

[[maybe_unused]] std::string Bool(bool value) {
    return value ? "True" : "False";
}

}  // namespace

void AnalyticManager::SetConsentStatus([[maybe_unused]] bool consentStatus) {
    BC_LOG(kLabel, "SetConsentStatus -> consentStatus : " + Bool(consentStatus));
}

std::string AnalyticManager::DescribeSendEvent(const std::string& label,
                                               const std::vector<AnalyticPlatform>& platforms) {
    std::string names;
    // Each name is followed by a comma, the last one too: GameAnalytics and Facebook give
    // "GameAnalytics,Facebook,". An empty list leaves nothing after the colon.
    for (AnalyticPlatform p : platforms) names += std::string(PlatformName(p)) + ",";
    return "SendEvent -> eventName : " + label + " - platforms : " + names;
}

std::string AnalyticManager::DescribeSendEvent(const std::string& label, float value,
                                               const std::vector<AnalyticPlatform>& platforms) {
    std::string parts;
    // The label and value are repeated for each platform. The float goes through AnalyticValue so
    // that it is written the same way as a parameter: 1.5f becomes "1.5".
    for (AnalyticPlatform p : platforms)
        parts += BramblecastLogger::Fill("platforms : {0} - eventName : {1} - value : {2},",
                                         {PlatformName(p), label, AnalyticValue(value).ToString()});
    return "SendEvent -> " + parts;
}

// Writes the values without their keys: Level 3, Done true and Tag Ba become "3 Ba", since the
// flag is skipped.
std::string AnalyticManager::DescribeSendEvent(const std::string& label,
                                               const AnalyticParameters& parameters) {
    std::string line = "SendEvent -> label : " + label + " - parameters :";
    for (const auto& entry : parameters)
        if (TakenType(entry.second)) line += " " + entry.second.ToString();
    return line;
}

// Unlike the form without a value, this one names each key and puts each parameter on its own
// line, with the event's value last.
std::string AnalyticManager::DescribeSendEvent(const std::string& label,
                                               const AnalyticParameters& parameters, float value) {
    std::string line = "SendEvent ->\nlabel : " + label + "\nparameters :\n";
    for (const auto& entry : parameters)
        if (TakenType(entry.second))
            line += " " + entry.first + " : " + entry.second.ToString() + "\n";
    return line + "value : " + AnalyticValue(value).ToString();
}

void AnalyticManager::SendEvent([[maybe_unused]] const std::string& label,
                                const std::vector<AnalyticPlatform>& platforms) {
    // This test comes before the platform check, so an empty list sent too early is dropped
    // without an error line.
    if (!isInitialized) return;
    if (platforms.empty()) {
        engine::Log::Error(
            "Bramblecast - AnalyticManager - SendEvent (string label, params "
            "AnalyticPlatform[] platforms) - You should have at least one AnalyticPlatform");
        // An empty list ends the call: the error is logged and no description follows.
        return;
    }
    BC_LOG(kLabel, DescribeSendEvent(label, platforms));
}

void AnalyticManager::SendEvent([[maybe_unused]] const std::string& label,
                                [[maybe_unused]] float value,
                                const std::vector<AnalyticPlatform>& platforms) {
    if (!isInitialized) return;
    if (platforms.empty()) {
        engine::Log::Error(
            "Bramblecast - AnalyticManager - SendEvent (string label, float value, params "
            "AnalyticPlatform[] platforms) - You should have at least one AnalyticPlatform");
        return;
    }
    BC_LOG(kLabel, DescribeSendEvent(label, value, platforms));
}

void AnalyticManager::SendEvent([[maybe_unused]] const std::string& label,
                                const AnalyticParameters& parameters) {
    if (!isInitialized) return;
    // A parameter of another type does not stop the event. Each one logs an error, then the line
    // below is still composed from the parameters that remain. The caller's table is not changed.
    for (const auto& entry : parameters)
        if (!TakenType(entry.second))
            engine::Log::Error(
                "SendEvent - Parameter type must be string, float, double, int, long");
    BC_LOG(kLabel, DescribeSendEvent(label, parameters));
}

void AnalyticManager::SendEvent([[maybe_unused]] const std::string& label,
                                const AnalyticParameters& parameters,
                                [[maybe_unused]] float value) {
    if (!isInitialized) return;
    // Works like the form without a value, except that the error also names the key, so two bad
    // parameters give two different lines.
    for (const auto& entry : parameters)
        if (!TakenType(entry.second))
            engine::Log::Error(
                "SendEvent with Value - Parameter type must be string, float, double, int, "
                "long : {}",
                entry.first);
    BC_LOG(kLabel, DescribeSendEvent(label, parameters, value));
}

// The loosest of the event forms: it checks neither the parameter types nor the platform list, and
// the platforms do not show in its line. Flags and missing values are written out with the rest.
void AnalyticManager::SendEvent([[maybe_unused]] const std::string& label,
                                [[maybe_unused]] const AnalyticParameters& parameters,
                                const std::vector<AnalyticPlatform>&) {
    if (!isInitialized) return;
#ifdef VX_BC_LOGS
    std::string line = label + "\n";
    for (const auto& entry : parameters) line += entry.first + " " + entry.second.ToString() + "\n";
    BC_LOG(kLabel, line);
#endif
}

// Shows what would be sent next to what lies closest, and the two can differ. For 18 over low 0,
// mid 10 and high 20, the choice is mid, while the nearest is high, 2 away against 8. A value with
// no bucket to choose, such as -3 here, gives "Dont Send".
std::string AnalyticManager::DescribeDimension(const std::string& operation, int value,
                                               const DimensionTable& dimension, bool nearest) {
    std::string line = operation + " -> value : " + std::to_string(value) + " - dimension :";
    for (const auto& bucket : dimension) line += " " + bucket.first;
    if (const std::optional<std::string> chosen = AnalyticBuckets::Choose(value, dimension))
        line += " closestDimension : " + *chosen;
    else
        line += " - Dont Send";
    // The search starts from the first bucket, so an empty table has to be ruled out before
    // front() is called.
    if (nearest && !dimension.empty()) {
        const auto* best = &dimension.front();
        for (const auto& bucket : dimension)
            if (std::abs(bucket.second - value) < std::abs(best->second - value)) best = &bucket;
        line += " - nearest : " + best->first;
    }
    return line;
}

void AnalyticManager::SetCustomDimension([[maybe_unused]] const std::string& label,
                                         [[maybe_unused]] int value,
                                         [[maybe_unused]] const DimensionTable& dimension) {
    // The label goes in front of the operation because DescribeDimension has no place for it; the
    // numbered forms below have no label to show.
    BC_LOG(kLabel, "label : " + label + " " +
                       DescribeDimension("SetCustomDimension", value, dimension, false));
}
void AnalyticManager::SetCustomDimension01([[maybe_unused]] int value,
                                           [[maybe_unused]] const DimensionTable& dimension) {
    BC_LOG(kLabel, DescribeDimension("SetCustomDimension01", value, dimension, false));
}
void AnalyticManager::SetCustomDimension02([[maybe_unused]] int value,
                                           [[maybe_unused]] const DimensionTable& dimension) {
    BC_LOG(kLabel, DescribeDimension("SetCustomDimension02", value, dimension, false));
}
void AnalyticManager::SetCustomDimension03([[maybe_unused]] int value,
                                           [[maybe_unused]] const DimensionTable& dimension) {
    // This is the only dimension call that asks for the nearest bucket as well.
    BC_LOG(kLabel, DescribeDimension("SetCustomDimension03", value, dimension, true));
}

std::string AnalyticManager::DescribeUserProperty(const std::string& propertyLabel, int value,
                                                  const std::vector<int>& valueList) {
    std::string line = "SetUserProperty -> propertyLabel : " + propertyLabel +
                       " - value : " + std::to_string(value) + " - valueList :";
    for (int bound : valueList) line += " " + std::to_string(bound);
    // Names the bound that would be sent, 5 for a value of 7 over 0, 5 and 10. A value below them
    // all, such as -1, has none and gives "Dont Send".
    if (const std::optional<std::string> chosen = AnalyticBuckets::Choose(value, valueList))
        line += " - Sended Value : " + *chosen;
    else
        line += " - Dont Send";
    int closest = 0;
    for (int bound : valueList)
        if (bound <= value) {
            closest = bound;
            break;
        }
    return line + " closestValue : " + std::to_string(closest);
}

void AnalyticManager::SetUserProperty([[maybe_unused]] const std::string& propertyLabel,
                                      [[maybe_unused]] int value,
                                      [[maybe_unused]] const std::vector<int>& valueList) {
    BC_LOG(kLabel, DescribeUserProperty(propertyLabel, value, valueList));
}

void AnalyticManager::SetUserProperty([[maybe_unused]] const std::string& propertyLabel,
                                      [[maybe_unused]] const std::string& value) {
    BC_LOG(kLabel, "SetUserProperty -> propertyLabel : " + propertyLabel + " - value : " + value);
}

void AnalyticManager::SetUserProperties(
    [[maybe_unused]] const std::vector<std::pair<std::string, std::string>>& properties) {
#ifdef VX_BC_LOGS
    // Each pair gets a line of its own in the same wording as the single text form, so the log
    // reads the same whichever call was used.
    for (const auto& property : properties)
        BC_LOG(kLabel, "SetUserProperty -> propertyLabel : " + property.first +
                           " - value : " + property.second);
#endif
}

}  // namespace Development
