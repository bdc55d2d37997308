#include "services/remoteconfig/rc_default_values.h"

#include "engine/content/settings_asset.h"
#include "engine/core/statics.h"

ENGINE_REGISTER_SETTINGS(RCDefaultValues);

namespace {
std::shared_ptr<RCDefaultValues>& Held() {
    static std::shared_ptr<RCDefaultValues> held;
    return held;
}
// Applies write into the record, so each test starts from the authored one again.
ENGINE_STATIC_RESET([] { Held().reset(); });
}  // namespace

RCDefaultValues& RCDefaultValues::Instance() {
    auto& held = Held();
    if (!held) {
        auto found = engine::SettingsAssets::LoadFolder<RCDefaultValues>(kFolder);
        // A copy: the settings cache outlives a test's reset, the writes must not.
        held =
            std::make_shared<RCDefaultValues>(found.empty() ? RCDefaultValues{} : *found.front());
    }
    return *held;
}
