#pragma once
// What a finished minigame tells the rest of the game, from the host's MiniGameFinished through
// the level's LevelSessionCompleted to the level-end popup: success, then false.
#include <array>

namespace Managers {

using MiniGameResult = std::array<bool, 2>;

inline bool IsSuccess(const MiniGameResult& result) { return result[0]; }

}  // namespace Managers
