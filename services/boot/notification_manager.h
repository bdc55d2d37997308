#pragma once
// Stands where notifications would be: it reports itself ready and does nothing else. A handler
// added once it is ready is called at once and kept.
#include <functional>

#include "engine/core/event.h"

class NotificationManager {
public:
    void Initialize();
    static bool IsInitialized();
    static engine::EventToken AddInitialized(std::function<void()> handler, const void* owner = nullptr);
    static bool RemoveInitialized(engine::EventToken token);
};
