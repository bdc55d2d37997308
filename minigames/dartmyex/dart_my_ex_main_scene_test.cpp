// The shipped main scene with DartMyEx first in the level order, played by aimed throws.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/game/game_config.h"
#include "core/game/game_data_manager.h"
#include "core/levels/level_ids.h"
#include "core/levels/mini_game_system_manager.h"
#include "core/ui/ui_manager.h"
#include "engine/backend/input_replay.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/haptics/haptics.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/pointer.h"
#include "engine/testing/test_world.h"
#include "minigames/dartmyex/dart_board_trigger_handler.h"
#include "minigames/dartmyex/dart_controller.h"
#include "minigames/dartmyex/dart_my_ex_minigame_manager.h"
#include "services/testing/recording_services.h"

namespace GameMechBehaviours::MiniGames {
namespace {

using engine::Json;
using engine::Vector2;

class DartMyExMainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::UseInMemory();
        GameConfig::SetLevelOrder({LevelIDs::ABa, LevelIDs::Ba});
        std::ifstream in(engine::Content::FilePath("scenes/main.json"));
        Json scene = Json::parse(in);
        engine::Content::AddTemplate("test/main_scene.json", {{"template", scene["objects"][0]}});
        ASSERT_NE(engine::Content::Instantiate(engine::TemplateRef{"test/main_scene.json"}),
                  nullptr);
    }
    bool StepUntil(const std::function<bool()>& done, double maxSeconds) {
        for (double t = 0; t < maxSeconds; t += tw.dt()) {
            if (done()) return true;
            tw.StepFrame();
        }
        return done();
    }
    MiniGameManager* Current() { return Managers::MiniGameSystemManager::CurrentMiniGameManager(); }
    DartMyExMinigameManager* Darts() { return dynamic_cast<DartMyExMinigameManager*>(Current()); }
    // A finger put down mid-screen, moved by `drag` pixels in a few steps, held while the dart
    // settles, then lifted; then the dart's flight.
    void Throw(Vector2 drag) {
        const Vector2 from{225.f, 330.f};
        engine::testing::Press(tw, from);
        engine::testing::DragTo(tw, from + drag, 0, 4);
        tw.StepSeconds(0.6);
        engine::testing::Release(tw);
        tw.StepSeconds(1.5);
    }

    engine::testing::TestWorld tw;
    services::testing::RecordingServices services;
};

TEST_F(DartMyExMainSceneTest, SevenPictureHitsAndTheFireDartWinTheLevel) {
    ASSERT_TRUE(StepUntil([this] { return Darts() != nullptr; }, 10)) << "ABa did not start";
    ASSERT_TRUE(StepUntil(
        [this] { return Darts()->dartController() && Darts()->dartController()->CurrentDart(); },
        5));
    tw.StepSeconds(0.5);
    const int first = Managers::GameDataManager::CurrentLevel();
    DartController* aim = Darts()->dartController();

    // 9 px right and 32 up in four moves, the first of them under the event system's drag
    // threshold: the holder at (0.34, 1.2), on the picture beside the bullseye.
    engine::Haptics::recorder().Clear();
    for (int hit = 1; hit <= 7; ++hit) {
        Throw({9.f, 32.f});
        ASSERT_EQ(DartBoardTriggerHandler::Score, 250 * hit) << "throw " << hit << " missed";
        if (hit > 2) continue;
        // No haptic for the first press (it readies nothing), a lighter one for every later
        // press, one for the release and a full one with a drawn sharpness for the hit.
        const auto& calls = engine::Haptics::recorder().calls();
        std::vector<std::string> lines;
        for (const auto& c : calls) lines.push_back(c.ToString());
        const size_t at = hit == 1 ? 0 : 2;
        ASSERT_EQ(calls.size(), at + (hit == 1 ? 2u : 3u)) << ::testing::PrintToString(lines);
        size_t i = at;
        if (hit == 2) {
            EXPECT_EQ(lines[i++], "Transient(0.32, 0.50)");
        }
        EXPECT_EQ(lines[i++], "Transient(0.44, 0.15)");
        EXPECT_FLOAT_EQ(calls[i].intensity, 1.f);
        EXPECT_GE(calls[i].sharpness, 0.5f);
        EXPECT_LE(calls[i].sharpness, 0.75f);
    }
    ASSERT_TRUE(aim->LastShot);
    // The fire dart, thrown low and wide onto the board: the level is won all the same.
    Throw({-20.f, -8.f});
    EXPECT_EQ(DartBoardTriggerHandler::Score, 1750);
    EXPECT_TRUE(Darts()->finishParticle()->activeSelf());
    ASSERT_TRUE(StepUntil(
        [] { return Managers::UIManager::ActivePopupType() == PopupTypes::LevelEndPopup; }, 6));
    ASSERT_TRUE(StepUntil(
        [this] { return Current() && Current()->GameType() == MiniGameTypes::IDFather; }, 10))
        << "Ba did not follow";
    EXPECT_GT(Managers::GameDataManager::CurrentLevel(), first);
}

TEST_F(DartMyExMainSceneTest, RestartingDuringTheBullseyeFreezeBringsTimeBack) {
    ASSERT_TRUE(StepUntil(
        [this] {
            return Darts() && Darts()->dartController() && Darts()->dartController()->CurrentDart();
        },
        10));
    tw.StepSeconds(0.5);
    DartMyExMinigameManager* before = Darts();
    // 24 px up in two moves, the first under the drag threshold: the holder at (0, 0.9+).
    const Vector2 from{225.f, 330.f};
    engine::testing::Press(tw, from);
    engine::testing::DragTo(tw, from + Vector2(0.f, 8.f));
    engine::testing::DragTo(tw, from + Vector2(0.f, 31.f));
    tw.StepSeconds(0.6);
    engine::testing::Release(tw);
    ASSERT_TRUE(StepUntil([] { return engine::Time::timeScale() == 0.f; }, 0.5)) << "no freeze";
    engine::GameObject* restart = engine::FindByNameOrPath(tw.world(), "RestartButton");
    ASSERT_NE(restart, nullptr);
    ASSERT_TRUE(engine::testing::TapOn(tw, restart));
    ASSERT_TRUE(StepUntil([&] { return Darts() && Darts() != before; }, 5)) << "no restart";
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    tw.StepSeconds(2);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_EQ(DartBoardTriggerHandler::Score, 0);
    // And the new level plays.
    ASSERT_NE(Darts()->dartController()->CurrentDart(), nullptr);
    tw.StepSeconds(0.5);
    Throw({9.f, 32.f});
    Throw({9.f, 32.f});
    EXPECT_EQ(DartBoardTriggerHandler::Score, 500);
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
