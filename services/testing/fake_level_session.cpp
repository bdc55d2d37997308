/*
 * Publishes a pretend level session to the services through GameTypeRegistry properties, backed by
 * static fields that the statics reset clears.
 */
#include "services/testing/fake_level_session.h"

#include "engine/core/statics.h"
#include "services/analytics/in_game_analytics_provider.h"
#include "services/boot/game_type_registry.h"

namespace services::testing {

namespace {
ENGINE_STATIC_RESET([] {
    FakeLevelSession::present = false;
    FakeLevelSession::index = 0;
    FakeLevelSession::tag.clear();
});
}  // namespace

void FakeLevelSession::Install() {
    using V = GameTypeRegistry::Value;
    const char* type = InGameAnalyticsProvider::kSessionTypeName;
    // This one property stands for both: if it exists, neither is registered.
    if (GameTypeRegistry::HasProperty(type, "CurrentLevelIndex")) return;
    GameTypeRegistry::RegisterProperty(type, "CurrentLevelIndex",
                                       [] { return present ? V(index) : V(); });
    GameTypeRegistry::RegisterProperty(type, "CurrentLevelID", [] {
        return present ? V(GameTypeRegistry::EnumValue{0, tag}) : V();
    });
}

}  // namespace services::testing
