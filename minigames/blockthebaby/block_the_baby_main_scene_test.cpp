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
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/test_world.h"
#include "engine/ui/text.h"
#include "minigames/blockthebaby/block_the_baby_minigame_manager.h"
#include "minigames/blockthebaby/message_line_manager.h"
#include "minigames/testing/main_scene_template.h"
#include "services/testing/recording_services.h"

namespace MiniGames::BlocktheBaby_Minigame::BlocktheBaby_Scripts {
namespace {

// Builds the whole main scene with BlockTheBaby as its minigame and drives it by named taps. The
// helpers look up the manager, chat and lines afresh on each call, because the level is replaced
// while a test runs and a kept pointer would go stale.
class BlockTheBabyMainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the scene is built, so progress is read from and written to memory instead
        // of the stored preferences.
        engine::PlayerPrefs::UseInMemory();
        const std::string path = minigames::testing::MainSceneTemplate({"BlockTheBaby"});
        ASSERT_FALSE(path.empty());
        ASSERT_NE(engine::Content::Instantiate(engine::TemplateRef{path}), nullptr);
    }

    // Taps an object by name or path now, through a one-line input script.
    void Tap(const std::string& target) {
        const double now = engine::Time::unscaledTime();
        std::string error;
        // Stamping the event with the current time makes it due at once instead of at a fixed
        // point of the run.
        auto events =
            engine::ParseInputScript("at " + std::to_string(now) + " tap " + target + "\n", error);
        // A failed ASSERT leaves just this helper; the calling test goes on, which is why it
        // checks the score after each tap.
        ASSERT_TRUE(events) << error;
        ASSERT_NE(engine::FindByNameOrPath(tw.world(), target), nullptr) << target;
        engine::InputReplay replay(std::move(*events));
        // The replay is asked for events up to one step ahead of the clock. Several frames are
        // stepped so that the tap has taken effect when the caller reads the score.
        for (int frame = 0; frame < 4; ++frame) {
            replay.Inject(tw.world(), engine::Time::unscaledTime() + tw.dt());
            tw.StepFrame();
        }
    }
    bool StepUntil(const std::function<bool()>& done, double maxSeconds) {
        // The condition is tested before each step and once more after the last, so one that
        // already holds costs no frame.
        for (double t = 0; t < maxSeconds; t += tw.dt()) {
            if (done()) return true;
            tw.StepFrame();
        }
        return done();
    }
    BlockTheBabyMinigameManager* Game() {
        // Yields null while no minigame is current or when the current one is of another type; the
        // helpers below pass that on as null or "".
        return dynamic_cast<BlockTheBabyMinigameManager*>(
            Managers::MiniGameSystemManager::CurrentMiniGameManager());
    }
    MessageLineManager* Chat() {
        auto* g = Game();
        return g && g->CurrentLevel()
                   ? g->CurrentLevel()->GetComponentInChildren<MessageLineManager>(true)
                   : nullptr;
    }
    // The first girl's name of the level that plays: which authored level it is.
    std::string FirstGirl() {
        auto* chat = Chat();
        if (!chat || chat->messageLines().empty()) return "";
        auto* name = chat->messageLines()[0]->transform()->Find("Name");
        return name ? name->gameObject()->GetComponent<engine::Text>()->text() : "";
    }
    // The path pattern of a line that sends now and is not blocked yet, or "".
    std::string SendingLine() {
        auto* chat = Chat();
        if (!chat) return "";
        // The first wave is searched before the second. The returned path names the line as the
        // button's parent, since the button's own name is the same on each line.
        for (auto* list : {&chat->messageLines(), &chat->subMessageLines()})
            for (auto& ref : *list)
                if (auto* l = ref.get();
                    l && !l->blocked() && l->blockButton()->gameObject()->activeInHierarchy())
                    return "*/" + l->gameObject()->name() + "/BlockButton";
        return "";
    }
    bool PopupOpen(PopupTypes type) { return Managers::UIManager::ActivePopupType() == type; }

    engine::testing::TestWorld tw;
    services::testing::RecordingServices services;
};

// Plays two levels in a row through the real popups: a clean win, then a loss whose second chance
// is refused. The girl's name tells which level has started.
TEST_F(BlockTheBabyMainSceneTest, WonByBlockingEveryLineThenLostByLettingThreeThroughAndDeclining) {
    // Ma: block every message as it starts.
    ASSERT_TRUE(StepUntil([this] { return Chat() != nullptr; }, 5));
    EXPECT_EQ(FirstGirl(), "小美");
    const int first = Managers::GameDataManager::CurrentLevel();
    // Fourteen is the seven lines of the first wave plus the seven of the second.
    for (int blocks = 0; blocks < 14; ++blocks) {
        std::string line;
        // The condition also stores its result: `line` keeps the path found by the last poll,
        // ready for the tap.
        ASSERT_TRUE(StepUntil([&] { return !(line = SendingLine()).empty(); }, 15))
            << "block " << blocks;
        Tap(line);
        // Stops at the first tap that does not count, since later rounds would only repeat the
        // failure.
        ASSERT_EQ(Chat()->score(), blocks + 1) << "the tap on " << line << " missed";
    }
    EXPECT_EQ(Chat()->misses(), 0);
    ASSERT_TRUE(StepUntil([this] { return PopupOpen(PopupTypes::LevelEndPopup); }, 6));
    ASSERT_TRUE(StepUntil([this] { return FirstGirl() == "阿兰"; }, 10)) << "Mb did not start";
    EXPECT_GT(Managers::GameDataManager::CurrentLevel(), first);
    const int second = Managers::GameDataManager::CurrentLevel();

    // Mb: let the messages through; the third heart loses, and the second chance is declined.
    ASSERT_TRUE(StepUntil([this] { return PopupOpen(PopupTypes::SecondChanceRetryPopup); }, 25));
    // Nothing was tapped in this level, so the hearts went to messages that got through and the
    // score is still zero.
    EXPECT_GE(Chat()->misses(), 3);
    EXPECT_EQ(Chat()->score(), 0);
    tw.StepSeconds(0.6);
    Tap("NoThanksButton");
    ASSERT_TRUE(StepUntil([this] { return PopupOpen(PopupTypes::LevelEndPopup); }, 3));
    ASSERT_TRUE(StepUntil([this] { return FirstGirl() == "小玉"; }, 10)) << "Mc did not start";
    // Declining the second chance still moves on to the next level, so the number rises after a
    // loss as well.
    EXPECT_GT(Managers::GameDataManager::CurrentLevel(), second);
}

}  // namespace
}  // namespace MiniGames::BlocktheBaby_Minigame::BlocktheBaby_Scripts
