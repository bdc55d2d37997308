#pragma once
// The notifications twin: the production stub's behaviour over state of its own (class-wide).
// It reports itself ready when initialised; a handler added after that is called at once and
// kept.
#include "services/boot/notification_stub.h"

namespace Development {

class NotificationManager final : public NotificationStub {
public:
    NotificationManager();
};

}  // namespace Development
