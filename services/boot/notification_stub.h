#pragma once
// What the notification stub does, over class-wide state that each class built on it owns, so the
// production stub and its development twin behave alike and still keep their flags apart.
#include "services/boot/i_notification_manager.h"

class NotificationStub : public INotificationManager {
public:
    struct State {
        bool initialized = false;
        engine::Event<> initializedEvent;
        void Reset();
    };

    void Initialize() override;
    bool IsInitialized() const override;
    engine::EventToken AddInitialized(std::function<void()> handler, const void* owner) override;
    bool RemoveInitialized(engine::EventToken token) override;

protected:
    explicit NotificationStub(State& state) : state_(&state) {}

private:
    State* state_;
};
