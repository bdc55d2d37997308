#pragma once
// Stands where notifications would be: it reports itself ready and does nothing else.
#include "services/boot/notification_stub.h"

class NotificationManager final : public NotificationStub {
public:
    NotificationManager();
};
