#pragma once
// An authored level record: which minigame kind plays a level code, and at which of the
// minigame's own levels.
#include <string>

#include "core/levels/level_ids.h"
#include "core/levels/mini_game_types.h"
#include "engine/content/reflect.h"

namespace GameMechBehaviours::Level {

class LevelData {
public:
    LevelData() = default;
    // Leaves the code at Aa and the name empty.
    LevelData(MiniGameTypes miniGameType, int miniGameLevelIndex)
        : _miniGameLevelIndex(miniGameLevelIndex), _miniGameType(miniGameType) {}

    LevelIDs LevelID() const { return _levelID; }
    MiniGameTypes MiniGameType() const { return _miniGameType; }
    int MiniGameLevel() const { return _miniGameLevelIndex; }

    void Reflect(engine::Fields& f) {
        f.Field("_levelName", _levelName);
        f.Field("_miniGameLevelIndex", _miniGameLevelIndex);
        f.Field("_levelID", _levelID);
        f.Field("_miniGameType", _miniGameType);
    }

    // Authoring from code (tests, generated content).
    static LevelData Make(LevelIDs id, MiniGameTypes type, int miniGameLevelIndex,
                          std::string levelName = "") {
        LevelData d(type, miniGameLevelIndex);
        d._levelID = id;
        d._levelName = std::move(levelName);
        return d;
    }

private:
    std::string _levelName;
    int _miniGameLevelIndex = 0;
    LevelIDs _levelID = LevelIDs::Aa;
    MiniGameTypes _miniGameType = MiniGameTypes::NotTheFather;
};

}  // namespace GameMechBehaviours::Level
