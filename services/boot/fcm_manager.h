#pragma once
// Stands where messaging would be; nothing calls it.
#include "services/boot/i_fcm_manager.h"

class FCMManager final : public IFCMManager {
public:
    void Initialize() override {}
};
