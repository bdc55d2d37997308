/*
 * Collects what the game's progress events report: the level session's index and tag, the index at
 * the last ad opportunity, and the control last touched. Initialize subscribes the two touch
 * handlers, which keep a cached control name in the shared State. GetGameProgressTracingParameters
 * first asks the touches the input still lists and falls back to that cache. The handlers and the
 * event-time walk go through the same pointer lookup and control search, from the highest touch
 * index down.
 */
#include "services/analytics/in_game_analytics_provider.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "services/analytics/touch_tracking_manager.h"
#include "services/boot/bramblecast_logger.h"
#include "services/boot/game_type_registry.h"

namespace {
using PointerDataGetter = std::function<const engine::PointerEventData*(int pointerId)>;

struct State {
    bool _isInitialized = false;
    // -1 stands until a level index has been read, and is reported as it is.
    int _lastLevelIndex = -1;
    std::string _manuallyTrackedName = InGameAnalyticsProvider::kNoClicksYet;
    PointerDataGetter _lastPointerDataGetter;
};
State& S() {
    static State s;
    return s;
}
// Resetting also clears _isInitialized, so the next Initialize adds the touch handlers again.
ENGINE_STATIC_RESET([] { S() = State{}; });

engine::GameObject* FirstOf(std::initializer_list<engine::GameObject*> candidates) {
    for (engine::GameObject* go : candidates)
        if (go) return go;
    return nullptr;
}

// What the touch-up and the event-time walks aim at: what the finger pressed (or released).
engine::GameObject* PressedTarget(const engine::PointerEventData& data) {
    return FirstOf({data.pointerPress.get(), data.lastPress.get()});
}
}  // namespace

void InGameAnalyticsProvider::Initialize() {
    auto& s = S();
    if (s._isInitialized) return;
    TouchTrackingManager::TouchDownTracked().Add(&OnTouchDownTracked);
    TouchTrackingManager::TouchUpTracked().Add(&OnTouchUpTracked);
    // The world and its event system are looked up at every call, so no pointer to them is kept
    // past a change of world; without either the record is null.
    s._lastPointerDataGetter = [](int pointerId) -> const engine::PointerEventData* {
        engine::World* world = engine::World::Current();
        engine::EventSystem* module = world ? world->FindSystem<engine::EventSystem>() : nullptr;
        return module ? module->GetLastPointerEventData(pointerId) : nullptr;
    };
    int index = 0;
    if (TryGetCurrentLevelIndex(index)) s._lastLevelIndex = index;
    s._isInitialized = true;
}

bool InGameAnalyticsProvider::IsInitialized() {
    return S()._isInitialized;
}

void InGameAnalyticsProvider::GetCurrentLevelIndex(const std::function<void(int)>& callback) {
    int index = 0;
    if (callback && TryGetCurrentLevelIndex(index)) callback(index);
}

void InGameAnalyticsProvider::GetCurrentLevelTag(
    const std::function<void(const std::string&)>& callback) {
    std::string tag;
    if (callback && TryGetCurrentLevelTag(tag)) callback(tag);
}

void InGameAnalyticsProvider::GetAdditionalAnalytics(
    const std::function<void(const AnalyticParameters&)>&) {
    engine::Log::Warning("GetAdditionalAnalytics is NOT IMPLEMENTED!");
}

bool InGameAnalyticsProvider::TryGetCurrentLevelIndex(int& levelIndex) {
    auto v = GameTypeRegistry::GetProperty(kSessionTypeName, "CurrentLevelIndex");
    // A value of another type counts as no session, and levelIndex is left untouched.
    if (auto* i = std::get_if<int>(&v)) {
        levelIndex = *i;
        return true;
    }
    return false;
}

bool InGameAnalyticsProvider::TryGetCurrentLevelTag(std::string& levelTag) {
    auto v = GameTypeRegistry::GetProperty(kSessionTypeName, "CurrentLevelID");
    if (auto* e = std::get_if<GameTypeRegistry::EnumValue>(&v)) {
        levelTag = e->name;
        return true;
    }
    return false;
}

void InGameAnalyticsProvider::UpdateLastLevelIndex() {
    int index = 0;
    // Without a session the index remembered earlier stays.
    if (TryGetCurrentLevelIndex(index)) S()._lastLevelIndex = index;
}

const engine::PointerEventData* InGameAnalyticsProvider::GetLastPointerEventDataForPointer(
    int index) {
    if (index < 0) return nullptr;
    // The getter is empty until Initialize has run, so an early query initializes on demand, which
    // also subscribes the touch handlers.
    if (!S()._isInitialized) Initialize();
    if (index >= engine::Input::touchCount()) return nullptr;
    const auto& getter = S()._lastPointerDataGetter;
    // Records are looked up by finger id, not by position: when finger 0 has gone and finger 1
    // remains, index 0 stands for finger id 1.
    return getter ? getter(engine::Input::GetTouch(index).fingerId) : nullptr;
}

std::string InGameAnalyticsProvider::FindControlName(engine::GameObject* target) {
    if (!target) return {};
    // Each kind is searched all the way up before the next kind is tried, so a button on a distant
    // ancestor beats a click handler on the object itself.
    engine::Component* control = target->GetComponentInParent<engine::Button>();
    if (!control)
        if (auto* h = target->GetComponentInParent<engine::IPointerClickHandler>())
            control = dynamic_cast<engine::Component*>(h);
    // A handler that is no Component leaves control null after the cast, and the search goes on
    // with the next kind.
    if (!control)
        if (auto* h = target->GetComponentInParent<engine::IPointerDownHandler>())
            control = dynamic_cast<engine::Component*>(h);
    if (!control)
        if (auto* h = target->GetComponentInParent<engine::IPointerUpHandler>())
            control = dynamic_cast<engine::Component*>(h);
    if (!control) return {};
    engine::GameObject* go = control->gameObject();
    engine::Transform* parent = go->transform()->parent();
    return parent ? parent->gameObject()->name() + "/" + go->name() : go->name();
}

void InGameAnalyticsProvider::OnTouchDownTracked(int touchCount) {
    auto& s = S();
    s._manuallyTrackedName.clear();
    for (int i = touchCount - 1; i >= 0; --i) {
        const engine::PointerEventData* data = GetLastPointerEventDataForPointer(i);
        // A missing record ends the walk with the cached name already cleared, while a touch
        // without a control only passes the turn to the next lower index.
        if (!data) return;
        engine::GameObject* target = FirstOf({data->pointerCurrentRaycast.gameObject.get(),
                                              data->pointerPressRaycast.gameObject.get(),
                                              data->pointerPress.get(), data->lastPress.get()});
        std::string control = FindControlName(target);
        if (control.empty()) continue;
        s._manuallyTrackedName = "[CachedTrack(Down)]" + control;
        return;
    }
}

void InGameAnalyticsProvider::OnTouchUpTracked(int touchCount) {
    // Nothing is cleared here, so a release that finds no control leaves the cached name as it
    // was.
    for (int i = touchCount - 1; i >= 0; --i) {
        const engine::PointerEventData* data = GetLastPointerEventDataForPointer(i);
        if (!data) return;
        std::string control = FindControlName(PressedTarget(*data));
        if (control.empty()) continue;
        S()._manuallyTrackedName = "[CachedTrack(Up)]" + control;
        return;
    }
}

AnalyticParameters InGameAnalyticsProvider::GetGameProgressTracingParameters() {
    std::string name;
    for (int i = engine::Input::touchCount() - 1; i >= 0; --i) {
        const engine::PointerEventData* data = GetLastPointerEventDataForPointer(i);
        if (!data) break;
        engine::GameObject* target = PressedTarget(*data);
        // Only a touch with no pressed object is logged; one whose object has no control at or
        // above it is passed over silently.
        if (!target) {
            BramblecastLogger::LogErrorFormat("NO USABLE TOUCH FOUND FOR TOUCH INDEX {0}",
                                              {std::to_string(i)});
            continue;
        }
        name = FindControlName(target);
        if (!name.empty()) break;
    }
    // This fallback may be empty too, after a touch-down that found no control, and TriggerAction
    // is then left out.
    if (name.empty()) name = S()._manuallyTrackedName;

    AnalyticParameters table;
    if (!name.empty()) table.Add("TriggerAction", name);
    int index = 0;
    const bool hasSession = TryGetCurrentLevelIndex(index);
    if (hasSession) table.Add("LevelIndex", index);
    table.Add("PrevOppLevelIndex", S()._lastLevelIndex);
    std::string tag;
    if (TryGetCurrentLevelTag(tag) && !tag.empty()) table.Add("LevelTag", tag);
    // The additional parameters are never supplied; the binding says so at every call.
    GetAdditionalAnalytics(nullptr);
    return table;
}
