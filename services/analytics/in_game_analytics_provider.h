#pragma once
// The services' binding to the game's progress, read by name through the game type registry:
// the running level's index and code, the level index at the last ad opportunity, and the
// control the player last touched, found through the interface layer's pointer records.
//
// The last-touched control: a touch-down (TouchTrackingManager) clears the cached name and
// caches "[CachedTrack(Down)]" + the control under the finger, a touch-up caches
// "[CachedTrack(Up)]" + the control it released; an event sent while a finger rests on a control
// names that control without a prefix, otherwise the cached name. A control is the nearest button
// at or above the touched object, else the nearest handler of clicks, presses, then releases.
#include <functional>
#include <string>

#include "services/analytics/analytic_parameters.h"

namespace engine {
struct PointerEventData;
class GameObject;
}  // namespace engine

class InGameAnalyticsProvider {
public:
    static constexpr const char* kSessionTypeName = "Managers.LevelManager+SessionData";
    static constexpr const char* kNoClicksYet = "[NO_CLICKS_YET]";

    // Once per process; later calls do nothing.
    static void Initialize();
    static bool IsInitialized();

    // Each calls back only when a callback is given and a level session exists.
    static void GetCurrentLevelIndex(const std::function<void(int)>& callback);
    static void GetCurrentLevelTag(const std::function<void(const std::string&)>& callback);
    // Never supplied: warns and does not call back.
    static void GetAdditionalAnalytics(
        const std::function<void(const AnalyticParameters&)>& callback);

    // The session's level index, when a level session exists.
    static bool TryGetCurrentLevelIndex(int& levelIndex);
    // The session's level code name ("Ba"), when a level session exists.
    static bool TryGetCurrentLevelTag(std::string& levelTag);
    // Remembers the current level index as the one of the last ad opportunity.
    static void UpdateLastLevelIndex();
    static AnalyticParameters GetGameProgressTracingParameters();

    // The interface layer's record of the touch at `index` (a finger lifted this frame
    // included), or null.
    static const engine::PointerEventData* GetLastPointerEventDataForPointer(int index);

    static void OnTouchDownTracked(int touchCount);
    static void OnTouchUpTracked(int touchCount);

    // The control's name for a touched object, empty when there is no control.
    static std::string FindControlName(engine::GameObject* target);
};
