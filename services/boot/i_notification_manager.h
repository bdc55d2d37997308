#pragma once
// Notifications, as the root holds them: the production stub or its development twin. Each
// class keeps its state class-wide. A handler added once the manager is ready is called at once
// and kept.
#include <functional>

#include "engine/core/event.h"

class INotificationManager {
public:
    virtual ~INotificationManager() = default;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual engine::EventToken AddInitialized(std::function<void()> handler, const void* owner) = 0;
    virtual bool RemoveInitialized(engine::EventToken token) = 0;
};
