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
    static void Initialize();
    static bool IsInitialized();
    static void NewDesignEvent(const std::string& eventName);
    static void NewDesignEvent(const std::string& eventName, float eventValue);
    static void SetCustomDimension01(const std::string& dimension);
    static void SetCustomDimension02(const std::string& dimension);
    static void SetCustomDimension03(const std::string& dimension);
    static void SetEnabledEventSubmission(bool enabled);
    static bool eventSubmissionEnabled();
};

}  // namespace sdk
