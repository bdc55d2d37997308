/*
 * Moves the saved record between memory and PlayerPrefs. LoadFromStorage fills the fields, and
 * afterwards each setter changes its field and the matching preference together, so the getters
 * never need to read storage.
 */
#include "core/game/game_data_base.h"

#include "engine/prefs/player_prefs.h"

using engine::PlayerPrefs;

// A key that was never written yields the default given here, so a first run starts at level 0
// with no money or keys and with vibration and sound on.
void GameDataBase::LoadFromStorage() {
    _currentLevel = PlayerPrefs::GetInt(LEVELKEY, 0);
    _score = PlayerPrefs::GetInt(SCOREKEY, 0);
    _secondaryScore = PlayerPrefs::GetInt(SECONDARYSCOREKEY, 0);
    _currentKeyCount = PlayerPrefs::GetInt(REWARDEDKEYKEY, 0);
    // Flags are stored as 0 or 1; a nonzero number reads as on.
    _vibration = PlayerPrefs::GetInt(VIBRATIONKEY, 1) != 0;
    _rewardedSpinCount = PlayerPrefs::GetInt(REWARDEDSPINKEY, 0);
    _soundSystemEnabled = PlayerPrefs::GetInt(SOUNDKEY, 1) != 0;
}

void GameDataBase::set_CurrentLevel(int value) {
    _currentLevel = value;
    PlayerPrefs::SetInt(LEVELKEY, value);
}

void GameDataBase::set_RewardedSpinCount(int value) {
    _rewardedSpinCount = value;
    PlayerPrefs::SetInt(REWARDEDSPINKEY, value);
}

void GameDataBase::set_Score(int value) {
    _score = value;
    PlayerPrefs::SetInt(SCOREKEY, value);
}

void GameDataBase::set_SecondaryScore(int value) {
    _secondaryScore = value;
    PlayerPrefs::SetInt(SECONDARYSCOREKEY, value);
}

void GameDataBase::set_Vibration(bool value) {
    _vibration = value;
    PlayerPrefs::SetInt(VIBRATIONKEY, value ? 1 : 0);
}

void GameDataBase::set_Sound(bool value) {
    _soundSystemEnabled = value;
    PlayerPrefs::SetInt(SOUNDKEY, value ? 1 : 0);
}

void GameDataBase::set_CurrentKeyCount(int value) {
    _currentKeyCount = value;
    PlayerPrefs::SetInt(REWARDEDKEYKEY, value);
}
