#pragma once
// The shipped main scene for minigame tests, played the way `app --input` replays a script:
// build it at the saved level of a code's first place in the play list, tap objects by name,
// drag fingers across the screen, and wait for what the game shows.
#include <functional>
#include <string>

#include "core/levels/level_ids.h"
#include "core/levels/mini_game_manager.h"
#include "core/ui/ui_types.h"
#include "engine/math/math.h"
#include "engine/testing/test_world.h"

namespace minigames::testing {

// The play-list position (the built-in order without the codes that have no record in the main
// scene) of the first place that plays `code`; -1 when none does.
int PlayListPosition(const std::string& code);

class MainScenePlay {
public:
    explicit MainScenePlay(engine::testing::TestWorld& tw) : tw_(tw) {}

    // Saves the first place of `code` as the current level and builds the main scene;
    // `saved`, when given, stores what else the player has saved before the scene starts.
    bool StartAt(const std::string& code, const std::function<void()>& saved = {});

    // Down and up on an object found by name or path, as a script's `tap` line.
    void Tap(const std::string& target);
    // Finger 0 down at `from`, `steps` moves to `to` one frame apart, then up after `hold`
    // seconds more; screen pixels, bottom-left origin.
    void Swipe(const engine::Vector2& from, const engine::Vector2& to, int steps = 10,
               double hold = 0.0);
    // Down at `at`, moves to `to` over `steps` frames, and keeps the finger there for `hold`
    // seconds before it lifts.
    void Hold(const engine::Vector2& at, const engine::Vector2& to, double hold, int steps = 10);
    // Finger 0 down at `at`, out and back past the drag threshold, then moves summing to
    // `pixels` of at most 15 px a frame, and up: for handles that follow relative drags.
    void DragBy(const engine::Vector2& at, const engine::Vector2& pixels);
    // Runs lines of an input script whose times count from now.
    void Play(const std::string& script);

    bool StepUntil(const std::function<bool()>& done, double maxSeconds);
    bool PopupOpen(PopupTypes type) const;
    GameMechBehaviours::MiniGames::MiniGameManager* Game() const;
    // The code and play-list index of the level being played.
    LevelIDs LevelId() const;
    int LevelIndex() const;
    // The level the saved data will start from.
    int SavedLevel() const;

    engine::testing::TestWorld& tw() { return tw_; }

private:
    engine::testing::TestWorld& tw_;
};

}  // namespace minigames::testing
