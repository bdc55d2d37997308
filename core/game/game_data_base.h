/*
 * Keeps progress and settings in memory behind virtual accessors and ties each value to a
 * preference key. Until LoadFromStorage runs, the getters return the member defaults, which equal
 * the defaults used for absent keys.
 */
#pragma once
// The saved record: one preference per value, each written the moment it changes.
#include <string>

class GameDataBase {
public:
    // These strings are the names under which saves already on a device are found. Changing one,
    // even by an underscore, makes the stored value read as its default.
    static constexpr const char* LEVELKEY = "__FISHLEVELSAVEKEY__";
    static constexpr const char* SCOREKEY = "__SCORESAVEKEY__";
    static constexpr const char* SECONDARYSCOREKEY = "__SECONDARYSCOREKEY__";
    static constexpr const char* REWARDEDKEYKEY = "__REWARDEDKEYKEY__";
    static constexpr const char* VIBRATIONKEY = "__VIBRATIONKEY__";
    static constexpr const char* REWARDEDSPINKEY = "__REWARDEDSPINKEY";
    static constexpr const char* SOUNDKEY = "__SOUNDKEY";

    virtual ~GameDataBase() = default;

    virtual void LoadFromStorage();
    virtual int CurrentLevel() const { return _currentLevel; }
    virtual void set_CurrentLevel(int value);
    virtual int RewardedSpinCount() const { return _rewardedSpinCount; }
    virtual void set_RewardedSpinCount(int value);
    virtual int Score() const { return _score; }
    virtual void set_Score(int value);
    virtual int SecondaryScore() const { return _secondaryScore; }
    virtual void set_SecondaryScore(int value);
    virtual bool Vibration() const { return _vibration; }
    virtual void set_Vibration(bool value);
    virtual bool Sound() const { return _soundSystemEnabled; }
    virtual void set_Sound(bool value);
    virtual int CurrentKeyCount() const { return _currentKeyCount; }
    virtual void set_CurrentKeyCount(int value);

protected:
    // Protected, so a record can only be created through a derived class.
    GameDataBase() = default;

private:
    // Zero-based index of the level to play next.
    int _currentLevel = 0;
    int _score = 0;
    int _secondaryScore = 0;
    int _currentKeyCount = 0;
    bool _vibration = true;
    int _rewardedSpinCount = 0;
    bool _soundSystemEnabled = true;
};
