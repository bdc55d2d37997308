#pragma once
// The notifications twin: the production stub's behaviour over state of its own (class-wide).
// It reports itself ready when initialised; a handler added after that is called at once and
// kept.
#include "services/boot/i_notification_manager.h"

namespace Development {

class NotificationManager final : public INotificationManager {
public:
    void Initialize() override;
    bool IsInitialized() const override;
    engine::EventToken AddInitialized(std::function<void()> handler, const void* owner) override;
    bool RemoveInitialized(engine::EventToken token) override;
};

}  // namespace Development
