#pragma once
// Stands where notifications would be: it reports itself ready and does nothing else.
#include "services/boot/i_notification_manager.h"

class NotificationManager final : public INotificationManager {
public:
    void Initialize() override;
    bool IsInitialized() const override;
    engine::EventToken AddInitialized(std::function<void()> handler, const void* owner) override;
    bool RemoveInitialized(engine::EventToken token) override;
};
