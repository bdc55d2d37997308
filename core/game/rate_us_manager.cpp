/*
 * Listens for completed level sessions and asks the rating system for a rating once the level
 * reached meets the configured threshold.
 */
#include "core/game/rate_us_manager.h"

#include "core/game/game_config.h"
#include "core/levels/level_manager.h"
#include "engine/prefs/player_prefs.h"
#include "services/boot/bramblecast.h"
#include "services/boot/i_rating_system.h"

namespace Managers {

ENGINE_REGISTER_COMPONENT(RateUsManager);

void RateUsManager::Initialize() {
    LevelManager::LevelSessionCompleted.Add(this, &RateUsManager::OnLevelSessionCompleted);
}

void RateUsManager::OnLevelSessionCompleted(const MiniGameResult&) {
    auto* session = LevelManager::Session();
    if (!session) return;
    // The index counts from zero: with a threshold of 3, index 2 gives 2 + 1 >= 3 and is the first
    // to ask.
    if (session->CurrentLevelIndex() + 1 >= GameConfig::ShowRateUsAfterLevel())
        Bramblecast::RatingSystem().Rate();
}

int RateUsManager::_showAttempts() const {
    return engine::PlayerPrefs::GetInt(kShowAttemptsKey, 0);
}

void RateUsManager::set_showAttempts(int value) {
    engine::PlayerPrefs::SetInt(kShowAttemptsKey, value);
}

}  // namespace Managers
