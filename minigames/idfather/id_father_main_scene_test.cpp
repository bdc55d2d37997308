// The shipped main scene played through scripted taps, the way `app --input` replays them.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "core/game/game_data_manager.h"
#include "core/levels/level_manager.h"
#include "core/levels/mini_game_system_manager.h"
#include "core/ui/ui_manager.h"
#include "engine/backend/input_replay.h"
#include "engine/backend/sdl_backend.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/test_world.h"
#include "engine/ui/button.h"
#include "minigames/idfather/id_father_minigame_manager.h"
#include "minigames/idfather/stamp_manager.h"
#include "minigames/testing/desk_reader.h"
#include "minigames/testing/main_scene_template.h"
#include "services/boot/bramblecast.h"
#include "services/devtwins/ad_manager.h"
#include "services/testing/recording_services.h"

namespace GameMechBehaviours::MiniGames {
namespace {

class IDFatherMainSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::UseInMemory();
        // Only IDFather's records, so the order runs Ba, Bb, Bc whatever else the scene holds.
        const std::string path = minigames::testing::MainSceneTemplate({"IDFather"});
        ASSERT_FALSE(path.empty());
        ASSERT_NE(engine::Content::Instantiate(engine::TemplateRef{path}), nullptr);
    }

    // Taps an object by name now, through a one-line input script.
    void Tap(const std::string& target) {
        const double now = engine::Time::unscaledTime();
        std::string error;
        auto events =
            engine::ParseInputScript("at " + std::to_string(now) + " tap " + target + "\n", error);
        ASSERT_TRUE(events) << error;
        ASSERT_NE(engine::FindByNameOrPath(tw.world(), target), nullptr) << target;
        engine::InputReplay replay(std::move(*events));
        for (int frame = 0; frame < 4; ++frame) {
            replay.Inject(tw.world(), engine::Time::unscaledTime() + tw.dt());
            tw.StepFrame();
        }
    }
    bool StepUntil(const std::function<bool()>& done, double maxSeconds) {
        for (double t = 0; t < maxSeconds; t += tw.dt()) {
            if (done()) return true;
            tw.StepFrame();
        }
        return done();
    }
    IDFatherMinigameManager* Game() {
        return dynamic_cast<IDFatherMinigameManager*>(
            Managers::MiniGameSystemManager::CurrentMiniGameManager());
    }
    // Waits for a man at the desk and the buttons grown to full size.
    bool Ready() {
        const bool ready = StepUntil([this] { return ButtonsUsable(); }, 10);
        tw.StepSeconds(0.3);
        return ready;
    }
    int LevelCandidates() {
        auto* g = Game();
        return g && g->CurrentLevel() ? static_cast<int>(g->CurrentLevel()->FatherCandidates.size())
                                      : -1;
    }
    bool PopupOpen(PopupTypes type) { return Managers::UIManager::ActivePopupType() == type; }
    // Stamps as real a man at the desk who is not the father, and waits out the second-chance
    // popup's opening so its buttons take taps.
    void MissIntoSecondChance() {
        ASSERT_TRUE(Ready());
        Tap("RealButton");
        ASSERT_TRUE(StepUntil([this] { return PopupOpen(PopupTypes::SecondChanceRetryPopup); }, 3));
        tw.StepSeconds(0.6);
    }
    bool ButtonsUsable() {
        auto* g = Game();
        auto* b = g && g->Stamps() ? g->Stamps()->Buttons().RealButton.get() : nullptr;
        return b && b->interactable();
    }
    // The verdict a first-time player reaches from the screen: the man standing at the desk
    // against the child's card. `why` says what differs.
    bool ManAtTheDeskIsTheFather(std::string& why) {
        const engine::Transform* game = Game()->transform();
        engine::GameObject* card = desk_reader::FindBelow(game, "ChildCard");
        engine::GameObject* spot = desk_reader::FindBelow(game, "Standing");
        engine::GameObject* man =
            card && spot ? desk_reader::ManNearest(card->transform()->parent(), spot->transform())
                         : nullptr;
        EXPECT_NE(man, nullptr) << "no card, or no man at the desk";
        if (!man) return false;
        why = man->name() + ": " + desk_reader::DifferenceFromCard(man, card);
        return desk_reader::DifferenceFromCard(man, card).empty();
    }

    engine::testing::TestWorld tw;
    services::testing::RecordingServices services;
};

TEST_F(IDFatherMainSceneTest, WinThenSecondChanceThenGiveUp) {
    // Ba: the real father alone.
    ASSERT_TRUE(Ready());
    ASSERT_EQ(LevelCandidates(), 1);
    const int first = Managers::GameDataManager::CurrentLevel();
    Tap("RealButton");
    ASSERT_EQ(Game()->Stamps()->Index(), 1) << "the tap missed the button";
    ASSERT_TRUE(StepUntil([this] { return PopupOpen(PopupTypes::LevelEndPopup); }, 6));
    ASSERT_TRUE(StepUntil([this] { return LevelCandidates() == 2; }, 10)) << "Bb did not start";
    EXPECT_GT(Managers::GameDataManager::CurrentLevel(), first);
    const int second = Managers::GameDataManager::CurrentLevel();

    // Bb: stamp the fake as real, take the second chance.
    ASSERT_NO_FATAL_FAILURE(MissIntoSecondChance());
    Tap("RewardedButton");
    ASSERT_TRUE(services.ads().rewardedShowing());
    services.ads().FinishRewarded(AdResult::REWARD);
    ASSERT_TRUE(StepUntil([this] { return Game() && Game()->Stamps()->Index() == 0; }, 3));
    ASSERT_TRUE(Ready());
    Tap("FakeButton");
    ASSERT_TRUE(Ready());
    Tap("RealButton");
    ASSERT_TRUE(StepUntil([this] { return PopupOpen(PopupTypes::LevelEndPopup); }, 6));
    ASSERT_TRUE(StepUntil([this] { return LevelCandidates() == 3; }, 10)) << "Bc did not start";
    EXPECT_GT(Managers::GameDataManager::CurrentLevel(), second);
    const int third = Managers::GameDataManager::CurrentLevel();

    // Bc: wrong again, and decline.
    ASSERT_NO_FATAL_FAILURE(MissIntoSecondChance());
    Tap("NoThanksButton");
    ASSERT_TRUE(StepUntil([this] { return PopupOpen(PopupTypes::LevelEndPopup); }, 3));
    ASSERT_TRUE(StepUntil([this] { return LevelCandidates() == 1; }, 10)) << "Ba did not come back";
    EXPECT_GT(Managers::GameDataManager::CurrentLevel(), third);
}

// The development ad manager answers a show inside the call that asked for it; the second
// chance must still act on that answer: REWARD plays the level again, CLOSE ends it as lost.
class ListedDraws final : public Development::TwinDraws {
public:
    explicit ListedDraws(std::deque<int> list) : list_(std::move(list)) {}
    int Draw() override {
        if (list_.empty()) return 50;
        const int r = list_.front();
        list_.pop_front();
        return r;
    }

private:
    std::deque<int> list_;
};

TEST_F(IDFatherMainSceneTest, DevelopmentAdsAnswerTheSecondChanceInsideTheShow) {
    // Draw 50 rewards, draw 5 closes without reward.
    Bramblecast::SetAdManager(
        std::make_unique<Development::AdManager>(std::make_unique<ListedDraws>(std::deque{50, 5})));
    ASSERT_TRUE(Ready());
    Tap("RealButton");
    ASSERT_TRUE(StepUntil([this] { return LevelCandidates() == 2; }, 10)) << "Bb did not start";
    const int second = Managers::GameDataManager::CurrentLevel();

    ASSERT_NO_FATAL_FAILURE(MissIntoSecondChance());
    Tap("RewardedButton");
    ASSERT_TRUE(StepUntil([this] { return Game() && Game()->Stamps()->Index() == 0; }, 3))
        << "REWARD did not restart the level";
    EXPECT_FALSE(PopupOpen(PopupTypes::SecondChanceRetryPopup));
    EXPECT_EQ(LevelCandidates(), 2);
    EXPECT_EQ(Managers::GameDataManager::CurrentLevel(), second);

    ASSERT_NO_FATAL_FAILURE(MissIntoSecondChance());
    Tap("RewardedButton");
    ASSERT_TRUE(StepUntil([this] { return PopupOpen(PopupTypes::LevelEndPopup); }, 3))
        << "CLOSE did not finish the level";
    ASSERT_TRUE(StepUntil([this] { return LevelCandidates() == 3; }, 10)) << "Bc did not start";
    EXPECT_GT(Managers::GameDataManager::CurrentLevel(), second);
}

TEST_F(IDFatherMainSceneTest, StampPressesOntoTheClipboardAndTheMarkIsStampedIn) {
    ASSERT_TRUE(Ready());
    engine::GameObject* stamp = engine::FindByNameOrPath(tw.world(), "Stamp");
    ASSERT_NE(stamp, nullptr);
    const engine::Vector3 rest = stamp->transform()->position();
    Tap("RealButton");  // four frames
    // Mid-press the stamp has left its place for the clipboard, lower than its lift.
    tw.StepSeconds(0.15);
    const engine::Vector3 pressed = stamp->transform()->position();
    EXPECT_GT(glm::length(pressed - rest), 0.3f);
    EXPECT_LT(pressed.x, rest.x);
    // The mark appears a third of a second after the press, larger than it rests, and settles.
    engine::GameObject* mark = nullptr;
    ASSERT_TRUE(StepUntil(
        [&] { return (mark = engine::FindByNameOrPath(tw.world(), "Yes")) != nullptr; }, 0.5));
    tw.StepFrame();
    EXPECT_GT(mark->transform()->localScale().x, 1.05f);
    tw.StepSeconds(0.4);
    EXPECT_NEAR(mark->transform()->localScale().x, 1.f, 1e-4f);
    EXPECT_LT(glm::length(stamp->transform()->position() - rest), 1e-4f);
}

// Someone who only compares what the men show with the child's card wins Ba, Bb and Bc in a
// row, never seeing the second-chance popup.
TEST_F(IDFatherMainSceneTest, ReadingTheScreenWinsEveryLevelInARow) {
    const int first = Managers::GameDataManager::CurrentLevel();
    std::vector<int> menPerLevel;
    int stamped = 0;
    while (menPerLevel.size() < 3) {
        SCOPED_TRACE(testing::Message() << "level " << menPerLevel.size() << ", stamp " << stamped);
        ASSERT_TRUE(StepUntil(
            [this] {
                return ButtonsUsable() || PopupOpen(PopupTypes::LevelEndPopup) ||
                       PopupOpen(PopupTypes::SecondChanceRetryPopup);
            },
            15));
        ASSERT_FALSE(PopupOpen(PopupTypes::SecondChanceRetryPopup)) << "a verdict was wrong";
        if (PopupOpen(PopupTypes::LevelEndPopup)) {
            menPerLevel.push_back(stamped);
            stamped = 0;
            ASSERT_TRUE(StepUntil([this] { return !PopupOpen(PopupTypes::LevelEndPopup); }, 10));
            continue;
        }
        tw.StepSeconds(0.3);  // the buttons grow to full size
        std::string why;
        const bool real = ManAtTheDeskIsTheFather(why);
        SCOPED_TRACE(why);
        const int before = Game()->Stamps()->Index();
        Tap(real ? "RealButton" : "FakeButton");
        ASSERT_EQ(Game()->Stamps()->Index(), before + 1) << "the tap missed the button";
        ++stamped;
    }
    EXPECT_EQ(menPerLevel, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Managers::GameDataManager::CurrentLevel(), first + 3);
}

// The win's burst of particles shows over the level-end popup.
TEST_F(IDFatherMainSceneTest, WinParticlesShowOverTheLevelEndPopup) {
    auto backend = engine::SdlBackend::Create(engine::SdlBackend::Headless());
    ASSERT_NE(backend, nullptr);
    auto burst = [&] {
        backend->Present();
        int w = 0, h = 0;
        auto px = backend->ReadFrame(w, h);
        // Inside the frame's middle, where nothing else on screen is this yellow.
        int n = 0;
        for (int y = h / 5; y < h * 4 / 5; ++y)
            for (int x = w / 10; x < w * 9 / 10; ++x) {
                const engine::Color32 c = px[size_t(y) * w + x];
                if (c.r > 220 && c.g > 180 && c.b < 80) ++n;
            }
        return n;
    };
    ASSERT_TRUE(Ready());
    EXPECT_EQ(burst(), 0);
    Tap("RealButton");  // Ba's only man is the father
    ASSERT_TRUE(StepUntil([this] { return PopupOpen(PopupTypes::LevelEndPopup); }, 6));
    tw.StepSeconds(0.3);
    EXPECT_GT(burst(), 500);
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
