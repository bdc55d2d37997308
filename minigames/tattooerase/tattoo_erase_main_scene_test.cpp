// TattooErase in the shipped main scene, played by dragging a finger over the man's back. No
// code of the built-in order plays it, so the test gives the game a level order of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "core/game/game_config.h"
#include "core/game/game_data_base.h"
#include "core/levels/level_ids.h"
#include "core/ui/ui_types.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/test_world.h"
#include "minigames/tattooerase/painter.h"
#include "minigames/tattooerase/tattoo_erase_minigame.h"
#include "minigames/testing/main_scene_play.h"
#include "minigames/testing/main_scene_template.h"
#include "services/testing/recording_services.h"

namespace GameMechBehaviours::MiniGames::TattooErase {
namespace {

// The authored drag step (world units per pixel) and the tool's start on the skin (z, y).
constexpr float kUnitsPerPixel = 0.0045f;
const engine::Vector2 kToolStart{0.f, 1.45f};
constexpr float kUnitsPerFrame = 0.02f;

// One finger dragged so that the tool's target passes the skin points (z, y) in turn, then up.
std::string Route(engine::Vector2 at, const std::vector<engine::Vector2>& points) {
    std::ostringstream s;
    const double dt = 1.0 / 60;
    double t = 0;
    engine::Vector2 finger{225, 400};
    s << "at " << t << " down " << finger.x << " " << finger.y << "\n";
    for (const auto& p : points) {
        const engine::Vector2 d = p - at;
        const int steps = std::max(1, static_cast<int>(std::ceil(glm::length(d) / kUnitsPerFrame)));
        for (int i = 0; i < steps; ++i) {
            t += dt;
            finger += d / (kUnitsPerPixel * static_cast<float>(steps));
            s << "at " << t << " drag " << finger.x << " " << finger.y << "\n";
        }
        at = p;
    }
    s << "at " << t + 0.2 << " up " << finger.x << " " << finger.y << "\n";
    return s.str();
}

// Back and forth over a rectangle of the skin, row by row.
std::vector<engine::Vector2> Rows(float zFrom, float zTo, float yFrom, float yTo, float step) {
    std::vector<engine::Vector2> points;
    bool right = true;
    for (float y = yFrom; y <= yTo + 1e-4f; y += step) {
        points.push_back({right ? zFrom : zTo, y});
        points.push_back({right ? zTo : zFrom, y});
        right = !right;
    }
    return points;
}

class TattooEraseMainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::UseInMemory();
        GameConfig::SetLevelOrder({LevelIDs::Za});
        engine::PlayerPrefs::SetInt(GameDataBase::LEVELKEY, 0);
        const std::string path = minigames::testing::MainSceneTemplate({});
        ASSERT_FALSE(path.empty());
        ASSERT_NE(engine::Content::Instantiate(engine::TemplateRef{path}), nullptr);
        ASSERT_EQ(play.LevelId(), LevelIDs::Za);
        ASSERT_NE(Game(), nullptr);
        index = play.LevelIndex();
    }
    TattooEraseMinigame* Game() { return dynamic_cast<TattooEraseMinigame*>(play.Game()); }

    engine::testing::TestWorld tw;
    services::testing::RecordingServices services;
    minigames::testing::MainScenePlay play{tw};
    int index = -1;
};

TEST_F(TattooEraseMainSceneTest, RubbingTheOldTattooOffThenInkingTheHeartWins) {
    TattooEraseMinigame* game = Game();
    ASSERT_TRUE(play.StepUntil([&] { return game->Eraser()->initialized(); }, 4));
    // Over the old badge, left of the middle.
    play.Play(Route(kToolStart, Rows(-0.5f, 0.05f, 1.2f, 1.7f, 0.1f)));
    ASSERT_FALSE(game->erasing()) << "still " << game->Counter1()->count() << " left to erase";
    ASSERT_TRUE(play.StepUntil([&] { return game->Pen() && game->Pen()->initialized(); }, 3));
    EXPECT_TRUE(game->Outline()->gameObject()->activeSelf());
    // Over the heart, right of the middle.
    play.Play(Route(kToolStart, Rows(-0.3f, 0.72f, 1.02f, 2.04f, 0.07f)));
    ASSERT_TRUE(game->finished()) << "only " << game->Counter2()->count() << " drawn";
    ASSERT_TRUE(play.StepUntil([&] { return play.PopupOpen(PopupTypes::LevelEndPopup); }, 8));
    EXPECT_GT(play.SavedLevel(), index);
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames::TattooErase
