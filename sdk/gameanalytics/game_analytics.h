#pragma once
// Stand-in for the GameAnalytics client. It starts from its component on a scene object named
// "GameAnalytics", takes design events (a name, optionally a value; never parameters) and three
// custom dimensions, and has an event-submission switch. Calls are recorded to
// "gameanalytics.jsonl"; events made while submission is off, or before the start, are recorded
// with "sent": false.
#include <optional>
#include <string>

#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace sdk {

class GameAnalytics : public engine::Script {
    ENGINE_COMPONENT(GameAnalytics)
public:
    // Needs the component on an object named "GameAnalytics"; without one the start fails with
    // a warning, as the real client's does.
    static void StartClient();
    static bool IsStarted();
    static void DesignEvent(const std::string& name);
    static void DesignEvent(const std::string& name, float value);
    static void SetDimension1(const std::string& dimension);
    static void SetDimension2(const std::string& dimension);
    static void SetDimension3(const std::string& dimension);
    static void SetSubmission(bool enabled);
    static bool submissionOn();
};

}  // namespace sdk
