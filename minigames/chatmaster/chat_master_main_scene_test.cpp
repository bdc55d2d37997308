// The shipped main scene played through scripted taps, the way `app --input` replays them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/game/game_data_manager.h"
#include "core/levels/mini_game_system_manager.h"
#include "core/ui/ui_manager.h"
#include "engine/backend/input_replay.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/test_world.h"
#include "minigames/chatmaster/chat_master_minigame_manager.h"
#include "minigames/chatmaster/chat_system_manager.h"
#include "minigames/testing/main_scene_template.h"
#include "services/testing/recording_services.h"

namespace MiniGames::ChatMaster {
namespace {

// Plays whole rounds in the real scene through the same input path as a player. PlayToThePicture
// calls Answer, which calls Tap, and each of them first waits on the chat's own state through
// StepUntil, so the limits in seconds are upper bounds and not the timing under test.
class ChatMasterMainSceneTest : public ::testing::Test {
protected:
    // Preferences go to memory before the scene is instantiated, so a level stored on the machine
    // can't leak into the test.
    void SetUp() override {
        engine::PlayerPrefs::UseInMemory();
        const std::string path = minigames::testing::MainSceneTemplate({"ChatMaster"});
        ASSERT_FALSE(path.empty());
        ASSERT_NE(engine::Content::Instantiate(engine::TemplateRef{path}), nullptr);
    }

    // Taps an object by name now, through a one-line input script.
    void Tap(const std::string& target) {
        // The tap is stamped with the current unscaled time, for example "at 2.500000 tap
        // LieButton".
        const double now = engine::Time::unscaledTime();
        std::string error;
        auto events =
            engine::ParseInputScript("at " + std::to_string(now) + " tap " + target + "\n", error);
        ASSERT_TRUE(events) << error;
        // Looked up before the replay, so a missing object fails under its own name and not as a
        // tap without effect.
        ASSERT_NE(engine::FindByNameOrPath(tw.world(), target), nullptr) << target;
        engine::InputReplay replay(std::move(*events));
        for (int frame = 0; frame < 4; ++frame) {
            // Inject gets the time one step ahead, the time the coming frame will reach, and the
            // tap's stamp already lies before it in the first frame.
            replay.Inject(tw.world(), engine::Time::unscaledTime() + tw.dt());
            tw.StepFrame();
        }
    }
    // Tests the condition before each frame and once more after the last one, so a change made by
    // the final frame still counts.
    bool StepUntil(const std::function<bool()>& done, double maxSeconds) {
        for (double t = 0; t < maxSeconds; t += tw.dt()) {
            if (done()) return true;
            tw.StepFrame();
        }
        return done();
    }
    // Looked up afresh on each call, because the current manager changes with the level. Null
    // while there is none or it is of another type.
    ChatSystemManager* Chat() {
        auto* g = dynamic_cast<ChatMasterMinigameManager*>(
            Managers::MiniGameSystemManager::CurrentMiniGameManager());
        return g ? g->GetComponentInChildren<ChatSystemManager>(true) : nullptr;
    }
    // Taps an answer once the buttons have grown back.
    void Answer(bool truth) {
        // Six seconds cover the longest wait between answers: 3 s until the reply and 1 s more
        // until the buttons return.
        ASSERT_TRUE(StepUntil(
            [this] {
                auto* c = Chat();
                auto* b = c ? c->ChatScreenController->truthButton() : nullptr;
                return b && b->IsInteractable();
            },
            6));
        // The buttons take presses as soon as they start to grow; 0.15 s outlasts the 0.1 s
        // growth, so the tap meets a full-sized button.
        tw.StepSeconds(0.15);
        const int before = Chat()->answersGiven();
        Tap(truth ? "TruthButton" : "LieButton");
        ASSERT_EQ(Chat()->answersGiven(), before + 1) << "the tap missed the button";
    }
    // Three answers that end with her asking for a picture, then the picture.
    void PlayToThePicture(bool truePicture) {
        ASSERT_TRUE(StepUntil([this] { return Chat() != nullptr; }, 5));
        Answer(true);
        Answer(true);
        // In the authored conversation truth, truth, lie leads to the request for a picture; other
        // orders can end in a last message.
        Answer(false);
        const char* image = truePicture ? "TruthImage" : "FakeImage";
        ASSERT_TRUE(
            StepUntil([&] { return engine::FindByNameOrPath(tw.world(), image) != nullptr; }, 6));
        // The images open 4.5 s after the third answer, within the 6 s limit, and this wait
        // outlasts their 0.1 s growth.
        tw.StepSeconds(0.3);
        Tap(image);
    }
    bool PopupOpen(PopupTypes type) { return Managers::UIManager::ActivePopupType() == type; }

    engine::testing::TestWorld tw;
    services::testing::RecordingServices services;
};

TEST_F(ChatMasterMainSceneTest, WonWithTheFakePictureThenLostWithTheTrueOneAndDeclined) {
    const int first = Managers::GameDataManager::CurrentLevel();
    PlayToThePicture(false);
    ASSERT_TRUE(StepUntil([this] { return PopupOpen(PopupTypes::LevelEndPopup); }, 6));
    EXPECT_FALSE(PopupOpen(PopupTypes::SecondChanceRetryPopup));
    ASSERT_TRUE(
        StepUntil([&] { return Managers::GameDataManager::CurrentLevel() > first && Chat(); }, 10));
    const int second = Managers::GameDataManager::CurrentLevel();
    // The level number can rise while the finished chat is still the current one, so the second
    // round waits for a chat without answers.
    ASSERT_TRUE(StepUntil(
        [this] { return Chat() && Chat()->answersGiven() == 0 && !Chat()->gameFinished(); }, 5));

    PlayToThePicture(true);
    ASSERT_TRUE(StepUntil([this] { return PopupOpen(PopupTypes::SecondChanceRetryPopup); }, 5));
    tw.StepSeconds(0.6);
    Tap("NoThanksButton");
    ASSERT_TRUE(StepUntil([this] { return PopupOpen(PopupTypes::LevelEndPopup); }, 3));
    // Declining the second chance also moves on to a higher level, although the round was lost.
    ASSERT_TRUE(StepUntil(
        [&] { return Managers::GameDataManager::CurrentLevel() > second && Chat(); }, 10));
}

}  // namespace
}  // namespace MiniGames::ChatMaster
