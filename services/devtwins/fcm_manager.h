#pragma once
// The messaging twin: as the production stub, it does nothing.
#include "services/boot/i_fcm_manager.h"

namespace Development {

class FCMManager final : public IFCMManager {
public:
    void Initialize() override {}
};

}  // namespace Development
