#pragma once
// Stands in for the minigame host in level-flow tests: it "plays" a level by raising the host's
// static events the way a hosted minigame would, and the test says how the level goes.
#include <vector>

#include "core/levels/mini_game_system_manager.h"

namespace core::testing {

class FakeMiniGameHost : public Managers::MiniGameSystemManager {
public:
    struct Start {
        MiniGameTypes type;
        int miniGameLevel;
        bool restarted;
    };

    // Builds nothing: raises MiniGameStarted and, without a front micro-game,
    // FrontMicroGameFinished at once, as a minigame that starts inside the load does.
    void StartMiniGame(MiniGameTypes type, int miniGameLevel, bool restarted) override;

    // The level's front micro-game closes (only when frontMicroGame was set for the start).
    void FinishFrontMicroGame();
    void StartEndMicroGame();
    void FinishEndMicroGame();
    // The minigame ends: the end micro-game notice a teardown always sends, then the result.
    void Finish(bool isSuccessful);
    void Score(int amount, const FeedbackList& feedback = {});
    void SecondaryScore(int amount, const FeedbackList& feedback = {});
    // A restart asked by a minigame without / with its own restart system.
    void RequestRestart();
    void RequestOwnRestart();

    std::vector<Start> starts;
    // When set, the next starts open a front micro-game first.
    bool frontMicroGame = false;
    MiniGameTypes current = MiniGameTypes::NotTheFather;
};

}  // namespace core::testing
