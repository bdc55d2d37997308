/*
 * Plays the authored minigame in a simulated world and checks its timing, score, hearts and
 * results. The fixture instantiates the manager, records its finish and popup events on its own
 * clock, and then steps frame by frame while tests press block buttons or shorten the bars. Start
 * has to come first in a test, since it fills the pointers the helpers use. Bar speeds are set
 * after it, because the lines draw their own in their first frame. Two further tests cover the
 * score bar alone and a first wave of the wrong length.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/testing/content_edit.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "minigames/blockthebaby/block_the_baby_minigame_manager.h"
#include "minigames/blockthebaby/message_line_manager.h"

namespace MiniGames::BlocktheBaby_Minigame::BlocktheBaby_Scripts {
namespace {

using engine::testing::ReadContent;

using engine::Json;
using GameMechBehaviours::MiniGames::FinishParameters;

constexpr const char* kTemplate = "templates/blockthebaby/block_the_baby.json";

// The authored minigame playing one level whose first wave lost or gained lines.
std::string TemplateWithFirstWave(int lines) {
    Json level = ReadContent("templates/blockthebaby/level_ma.json");
    // Held in a std::function so that it can call itself: it checks an object's components, then
    // goes down into the children, wherever the chat's component sits.
    std::function<void(Json&)> patch = [&](Json& o) {
        if (o.contains("components"))
            for (auto& c : o["components"]) {
                if (c["type"] != "MessageLineManager") continue;
                auto& first = c["fields"]["_messageLines"];
                while (static_cast<int>(first.size()) > lines) first.erase(first.size() - 1);
                // Extra lines reuse closing lines, which are authored away from the list.
                for (int i = static_cast<int>(first.size()); i < lines; ++i)
                    first.push_back(
                        c["fields"]["_offlineMessageLines"][static_cast<size_t>(i - 7)]);
                // The later lists keep up, so only the first wave's length is wrong.
                for (const char* key : {"_subMessageLines", "_offlineMessageLines"}) {
                    // For 8 each list gains a copy of its own first entry; for 6 both are long
                    // enough already and stay as authored.
                    auto& list = c["fields"][key];
                    while (static_cast<int>(list.size()) < lines) list.push_back(list[0]);
                }
            }
        if (o.contains("children"))
            for (auto& ch : o["children"]) patch(ch);
    };
    patch(level["template"]);
    // The count in the path keeps the variants apart, and it lets a test instantiate the level
    // alone by the same name.
    const std::string levelPath = "test/btb_level_" + std::to_string(lines) + ".json";
    engine::Content::AddTemplate(levelPath, level);
    Json doc = ReadContent(kTemplate);
    // The patched level becomes the sole entry, so whichever index is asked for wraps to it.
    for (auto& c : doc["template"]["components"])
        if (c["type"] == "BlockTheBabyMinigameManager")
            c["fields"]["_levels"] = Json::array({levelPath});
    const std::string path = "test/btb_" + std::to_string(lines) + ".json";
    engine::Content::AddTemplate(path, doc);
    return path;
}

// `time` is the tests' clock and moves only through Step. Stepping the world directly would leave
// the recorded event times behind the simulation.
class BlockTheBabyTest : public ::testing::Test {
protected:
    void Start(int levelIndex = 0, const std::string& minigame = kTemplate) {
        game = engine::Instantiate<BlockTheBabyMinigameManager>(engine::TemplateRef{minigame});
        ASSERT_NE(game, nullptr);
        // The listeners are attached before activation, so an event raised while the level is
        // being built would be recorded too.
        game->Finished.Add([this](bool ok, const FinishParameters&) {
            finishedAt = time;
            finishedOk = ok;
            ++finishes;
        });
        game->RewardedPopupOpening.Add([this] {
            popupAt = time;
            ++popups;
        });
        game->ActivateMiniGame(levelIndex, false);
        ASSERT_NE(game->CurrentLevel(), nullptr);
        chat = game->CurrentLevel()->GetComponentInChildren<MessageLineManager>(true);
        ASSERT_NE(chat, nullptr);
        Step(0.05);  // the lines draw their speeds in their first frame
        // Both waves are hooked, including lines that have not started. barTimes therefore notes a
        // bar that fills after the game is over, when it no longer counts as a miss.
        for (MessageLine* l : Sending(true))
            l->sendingBar().OnBarCompleted.Add(
                [this](engine::GameObject*) { barTimes.push_back(time); });
    }
    void Step(double seconds) {
        const double end = time + seconds;
        // The small margin keeps rounding errors in the summed frame times from adding a frame. A
        // step ends on the first frame at or past its target, so it may overshoot by part of a
        // frame.
        while (time < end - 1e-9) {
            tw.StepFrame();
            time += tw.dt();
        }
    }
    // Steps until `done`, at most `max` seconds; false when it never happened.
    bool StepUntil(const std::function<bool()>& done, double max) {
        for (double t = 0; t <= max; t += tw.dt()) {
            if (done()) return true;
            // Goes through Step so that the fixture's clock keeps pace with the world.
            Step(tw.dt());
        }
        return done();
    }
    // The lines of both sending waves (all of them), or those whose block button shows.
    std::vector<MessageLine*> Sending(bool all = false) {
        // A blocked line's button stays active while it shrinks, so without the blocked() check
        // BlockNext could press the same line twice.
        std::vector<MessageLine*> out;
        for (auto* list : {&chat->messageLines(), &chat->subMessageLines()})
            for (auto& ref : *list)
                if (auto* l = ref.get())
                    if (all || (l->blockButton()->gameObject()->activeSelf() && !l->blocked()))
                        out.push_back(l);
        return out;
    }
    void SetSpeeds(float seconds) {
        // The value is the time a bar takes to fill, so a larger number means a slower message and
        // more time to block it.
        for (MessageLine* l : Sending(true)) l->SendingSpeed = seconds;
    }
    // Blocks the next line that sends; false when none did within `max` seconds.
    bool BlockNext(double max = 12) {
        if (!StepUntil([this] { return !Sending().empty(); }, max)) return false;
        // Presses the button directly, without input events. When several lines send, the one
        // earliest in the lists is taken, not the one closest to getting through.
        Sending()[0]->blockButton()->Press();
        return true;
    }
    std::string ScoreText() { return chat->scoreBar()._scoreText->text(); }
    int HeartsLeft() {
        int n = 0;
        // A lost heart is recognised by its object being inactive; the list itself does not
        // shrink.
        for (auto& h : chat->heartLives().Hearts) n += h->gameObject()->activeSelf() ? 1 : 0;
        return n;
    }

    engine::testing::TestWorld tw;
    double time = 0;
    BlockTheBabyMinigameManager* game = nullptr;
    MessageLineManager* chat = nullptr;
    std::vector<double> barTimes;
    // -1 stands for an event that has not happened, which is why tests compare these with zero.
    double finishedAt = -1, popupAt = -1;
    bool finishedOk = false;
    int finishes = 0, popups = 0;
};

TEST_F(BlockTheBabyTest, ChatScreenOpensAfterItsDelayAndTheFirstWaveStartsInItsRanges) {
    Start();
    SetSpeeds(8);
    auto* screen = chat->ChatScreen.get();
    // Start has already used 0.05 s, so this reaches about 4.5 s and the next step about 4.85 s,
    // on either side of the opening.
    Step(4.45);
    EXPECT_LT(screen->transform()->localScale().x, 1e-4f);
    Step(0.35);
    EXPECT_NEAR(screen->transform()->localScale().x, 1.f, 1e-4f);
    const double opened = 4.75;
    // Lines 1, 3, 4 and 6 start within [1, 2] s of the opening, the others within [4, 7].
    std::vector<double> started(7, -1);
    // At 60 frames a second this watches 8 s, up to about 12.85 s, which takes in the latest
    // allowed start at 4.75 + 7 = 11.75 s.
    for (int frame = 0; frame < 60 * 8; ++frame) {
        Step(tw.dt());
        for (size_t i = 0; i < 7; ++i)
            if (started[i] < 0 &&
                chat->messageLines()[i]->blockButton()->gameObject()->activeSelf())
                started[i] = time;
    }
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const bool quick = i == 1 || i == 3 || i == 4 || i == 6;
        ASSERT_GE(started[i], 0);
        // The margin allows for the opening time being approximate and for a start being noticed
        // at the end of a frame.
        EXPECT_GE(started[i] - opened, (quick ? 1.0 : 4.0) - 0.05);
        EXPECT_LE(started[i] - opened, (quick ? 2.0 : 7.0) + 0.05);
    }
    // The earliest 8 s bar would fill at about 4.75 + 1 + 8 = 13.75 s, so no first-wave message
    // has got through or been blocked yet.
    for (auto& ref : chat->subMessageLines())
        EXPECT_FALSE(ref->blockButton()->gameObject()->activeSelf());
}

TEST_F(BlockTheBabyTest, FourteenMessagesCountBlocksAndMissesInTheScoreText) {
    Start();
    // Two waves of seven make 14; the seven closing lines do not count.
    EXPECT_EQ(chat->Total(), 14);
    SetSpeeds(8);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(BlockNext());
    EXPECT_EQ(ScoreText(), "3/14");
    // Let the next message through: it is counted off the messages still to come.
    for (MessageLine* l : Sending(true)) l->SendingSpeed = 1;
    ASSERT_TRUE(StepUntil([this] { return chat->misses() == 1; }, 12));
    // The second number is the total less the misses, 14 - 1 = 13, while the three blocks stay
    // counted.
    EXPECT_EQ(ScoreText(), "3/13");
    EXPECT_FALSE(chat->gameFinished());
}

TEST_F(BlockTheBabyTest, BlockingEveryMessageWinsAndFillsTheBarAfterTotalLessOneBlocks) {
    Start();
    SetSpeeds(8);
    auto* fill = chat->scoreBar()._bar.get();
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(BlockNext()) << "block " << i;
    // The bar fills in steps of 1/13, one less than the total: twelve blocks give about 0.92, the
    // thirteenth fills it, and the fourteenth leaves it full.
    EXPECT_LT(fill->fillAmount(), 0.99f);
    ASSERT_TRUE(BlockNext());
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.f);
    EXPECT_LT(finishedAt, 0);
    ASSERT_TRUE(BlockNext());
    const double won = time;
    EXPECT_EQ(ScoreText(), "14/14");
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.f);
    EXPECT_TRUE(chat->gameFinished());
    EXPECT_TRUE(game->gameFinished());
    // Just past the 0.5 s canvas fade, well before the minigame reports its finish.
    Step(0.55);
    auto* group = game->MiniGameCanvas()->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_NEAR(group->alpha(), 0.f, 1e-4f);
    EXPECT_TRUE(game->CurrentLevel()->AnimationController->_winAnimation->enabled());
    EXPECT_FALSE(game->CurrentLevel()->AnimationController->_loseAnimation->enabled());
    // Brings the wait to about 1.65 s, past the 1.5 s win delay.
    Step(1.1);
    ASSERT_GE(finishedAt, 0);
    EXPECT_TRUE(finishedOk);
    EXPECT_NEAR(finishedAt - won, 1.5, 0.05);
    EXPECT_EQ(finishes, 1);
    EXPECT_LT(popupAt, 0);
    EXPECT_EQ(HeartsLeft(), 3);
}

TEST_F(BlockTheBabyTest, FinalMissAfterThirteenBlocksLosesAndStillShowsItsFlight) {
    Start();
    SetSpeeds(8);
    for (int i = 0; i < 13; ++i) ASSERT_TRUE(BlockNext()) << "block " << i;
    ASSERT_TRUE(StepUntil([this] { return !Sending().empty(); }, 12));
    MessageLine* last = Sending()[0];
    auto* emoji = last->sendingBar().BabyEmoji.get();
    // A single miss is enough here: 13 blocks and 1 miss account for all 14 messages, so the game
    // is lost with hearts to spare.
    ASSERT_TRUE(StepUntil([this] { return chat->misses() == 1; }, 9));
    const double missed = time;
    EXPECT_TRUE(game->gameFinished()) << "the last outstanding message got through";
    EXPECT_FALSE(emoji->maskable) << "a sent emoji leaves its bar's clipping";
    EXPECT_EQ(ScoreText(), "13/13");
    EXPECT_TRUE(game->CurrentLevel()->AnimationController->_loseAnimation->enabled());
    // The flight takes about 0.9 s. The checks at 0.85 s and 0.95 s show that the heart goes when
    // the emoji arrives, not when the bar fills.
    Step(0.85);
    EXPECT_TRUE(emoji->gameObject()->activeSelf()) << "the emoji is still on its way";
    EXPECT_EQ(HeartsLeft(), 3);
    Step(0.1);
    EXPECT_FALSE(emoji->gameObject()->activeSelf());
    EXPECT_EQ(HeartsLeft(), 2);
    EXPECT_TRUE(chat->heartLives().Particles[0]->gameObject()->activeSelf());
    ASSERT_TRUE(StepUntil([this] { return popupAt >= 0; }, 1));
    // Counted from the miss itself, because the result was decided then and did not wait for the
    // heart.
    EXPECT_NEAR(popupAt - missed, 1.5, 0.05);
    // A loss stops at the popup; the minigame has not reported a finish by then.
    EXPECT_LT(finishedAt, 0);
}

TEST_F(BlockTheBabyTest, ThirdMissLosesWhenItsHeartExplodes) {
    Start();
    SetSpeeds(3);
    // Four lines start by about 4.75 + 2 = 6.75 s, so with 3 s bars the third is full by about
    // 9.75 s, within the limit.
    ASSERT_TRUE(StepUntil([this] { return barTimes.size() >= 3; }, 14));
    const double third = barTimes[2];
    // Measured from the recorded bar time instead of the current one, so the frame on which the
    // wait ended does not matter.
    Step(third + 0.85 - time);
    // With other messages still to come, the third miss does not decide the game at once; the loss
    // waits for the emoji to reach the heart.
    EXPECT_FALSE(chat->gameFinished());
    EXPECT_FALSE(game->gameFinished());
    Step(0.1);
    EXPECT_TRUE(chat->gameFinished());
    EXPECT_TRUE(game->gameFinished());
    EXPECT_EQ(HeartsLeft(), 0);
    ASSERT_TRUE(StepUntil([this] { return popupAt >= 0; }, 2));
    // The delay runs from the explosion, 0.9 s after the bar filled, unlike the loss by the last
    // outstanding message.
    EXPECT_NEAR(popupAt - (third + 0.9), 1.5, 0.06);
    // Later bars still fill and report, and cost nothing more.
    Step(10);
    // The miss count stays at three although more bars fill, and the popup is not opened a second
    // time.
    EXPECT_EQ(chat->misses(), 3);
    EXPECT_EQ(popups, 1);
    EXPECT_LT(finishedAt, 0);
}

TEST_F(BlockTheBabyTest, OneMissOnlyCostsAHeart) {
    Start();
    // Thirty-second bars keep the other lines from getting through while one fast line is watched.
    SetSpeeds(30);
    chat->messageLines()[1]->SendingSpeed = 1;  // among the first to send
    ASSERT_TRUE(StepUntil([this] { return chat->misses() == 1; }, 9));
    // Longer than the 0.9 s flight, so the heart has gone by the next check.
    Step(1);
    EXPECT_EQ(HeartsLeft(), 2);
    EXPECT_FALSE(chat->gameFinished());
    EXPECT_FALSE(game->gameFinished());
    ASSERT_TRUE(BlockNext());
    EXPECT_EQ(chat->score(), 1);
    EXPECT_EQ(ScoreText(), "1/13");
    EXPECT_LT(popupAt, 0);
    EXPECT_LT(finishedAt, 0);
}

TEST_F(BlockTheBabyTest, BlockCancelsItsBarAndADoubleTapCountsOnce) {
    Start();
    SetSpeeds(30);
    MessageLine* line = chat->messageLines()[1].get();
    line->SendingSpeed = 4;
    ASSERT_TRUE(StepUntil([line] { return line->blockButton()->gameObject()->activeSelf(); }, 10));
    Step(1);
    const float fillAtTap = line->sendingBar().FillBar->fillAmount();
    // A quarter of the 4 s has passed, so the bar is visibly under way and the later comparison
    // means something.
    EXPECT_GT(fillAtTap, 0.1f);
    line->blockButton()->Press();
    Step(0.1);  // the button shrinks, still tappable
    line->blockButton()->Press();
    EXPECT_EQ(chat->score(), 1);
    EXPECT_EQ(ScoreText(), "1/14");
    // About 3 s of the bar were left at the tap, so a bar that had not been cancelled would have
    // filled by now.
    Step(5);
    EXPECT_EQ(chat->misses(), 0);
    EXPECT_EQ(HeartsLeft(), 3);
    EXPECT_NEAR(line->sendingBar().FillBar->fillAmount(), fillAtTap, 0.02f);
    EXPECT_FALSE(line->sendingBar()._messageSent);
    EXPECT_TRUE(line->blockImage()->gameObject()->activeSelf());
}

TEST_F(BlockTheBabyTest, AfterAWinNoLineSendsAndNoHeartGoes) {
    Start();
    SetSpeeds(2);
    ASSERT_TRUE(StepUntil([this] { return Sending().size() >= 2; }, 10));
    // Taken before the win, to tell lines already sending from those that must not start any more.
    std::vector<MessageLine*> running = Sending();
    // Ends the game directly, with bars still running, a state that blocking every message would
    // not leave behind.
    chat->FinishGame(true);
    ASSERT_TRUE(game->gameFinished());
    // Long enough for the running 2 s bars to fill and for the remaining first-wave starts to come
    // due.
    Step(20);
    for (MessageLine* l : Sending(true)) {
        const bool wasRunning = std::find(running.begin(), running.end(), l) != running.end();
        if (!wasRunning) {
            EXPECT_FALSE(l->blockButton()->gameObject()->activeSelf()) << l->gameObject()->name();
        }
    }
    EXPECT_GE(barTimes.size(), running.size()) << "bars already filling keep running";
    EXPECT_EQ(HeartsLeft(), 3);
    EXPECT_EQ(chat->misses(), 0);
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(finishedOk);
}

TEST_F(BlockTheBabyTest, LevelIndexBeyondTheLevelsIsLoggedAndWrapped) {
    Start(4);
    // The index wraps as 4 % 3 = 1, and since indices count from zero that is the second level.
    EXPECT_TRUE(tw.log().Contains("level index 4 is outside the 3 levels, playing 1"));
    auto* name = chat->messageLines()[0]
                     ->transform()
                     ->Find("Name")
                     ->gameObject()
                     ->GetComponent<engine::Text>();
    EXPECT_EQ(name->text(), "阿兰");  // the first girl of the second level
}

// Delayed calls can outlive their objects. The first half has no expectation of its own and passes
// by running through; the second checks that no popup opens.
TEST_F(BlockTheBabyTest, StandAloneCallsSkipWhatWasDestroyed) {
    // A missed line destroyed before it slides out.
    Start();
    SetSpeeds(1);
    ASSERT_TRUE(StepUntil([this] { return chat->misses() == 1; }, 10));
    for (MessageLine* l : Sending(true))
        if (l->sendingBar()._messageSent) engine::Destroy(l->gameObject());
    // Gives the missed line's delayed work time to come due after its object is gone.
    Step(0.5);
    // A lost minigame destroyed before its popup opens.
    chat->FinishGame(false);
    engine::Destroy(game->gameObject());
    // Passes the 1.5 s popup delay, so the pending call has run and found its manager gone.
    Step(2);
    EXPECT_EQ(popups, 0);
}

// The fill step is one part in total less one, which is zero for a single message; that case must
// still fill the bar.
TEST(ScoreBarTest, LastMessageFillsTheBarWithoutDividingByZero) {
    engine::testing::TestWorld tw;
    auto* go = engine::GameObject::CreateWithRect("Bar");
    auto* bar = go->AddComponent<engine::Image>();
    auto* text = engine::GameObject::CreateWithRect("Text")->AddComponent<engine::Text>();
    ScoreBar score;
    score._bar = engine::Ref<engine::Image>(bar);
    score._scoreText = engine::Ref<engine::Text>(text);
    bar->set_fillAmount(0);
    score.Update(1);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.f);
    EXPECT_EQ(text->text(), "1/1");
    // Has no score text, so Update must also cope with an unset one.
    ScoreBar three;
    three._bar = engine::Ref<engine::Image>(bar);
    bar->set_fillAmount(0);
    three.Update(3);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f);
    // Each call counts one more block: with a total of 3 the fill goes 1/2, then 1, and the third
    // call leaves it at 1.
    three.Update(3);
    three.Update(3);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.f);
}

TEST_F(BlockTheBabyTest, FirstWaveOfOtherThanSevenLinesIsReported) {
    for (int lines : {6, 8}) {
        SCOPED_TRACE(lines);
        TemplateWithFirstWave(lines);
        // Has to exist before the level is instantiated, because the length is reported while the
        // level is being built.
        engine::testing::ExpectError expected("the first wave holds " + std::to_string(lines) +
                                              " lines");
        // The level is built alone, without the minigame around it, so the report comes from the
        // chat's own setup.
        auto* copy = engine::Content::Instantiate(
            engine::TemplateRef{"test/btb_level_" + std::to_string(lines) + ".json"});
        ASSERT_NE(copy, nullptr);
        engine::DestroyImmediate(copy);
    }
}

TEST_F(BlockTheBabyTest, AuthoredLevelsHaveSevenLinesInEachListAndThreeHearts) {
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        // Nothing to remove on the first pass; afterwards the previous minigame goes at once, so
        // two never run side by side.
        if (game) engine::DestroyImmediate(game->gameObject());
        // Cleared before each level is built, so an error found at the end of the pass belongs to
        // that level.
        tw.log().Clear();
        Start(index);
        EXPECT_EQ(chat->messageLines().size(), 7u);
        EXPECT_EQ(chat->subMessageLines().size(), 7u);
        EXPECT_EQ(chat->offlineMessageLines().size(), 7u);
        EXPECT_EQ(chat->heartLives().Hearts.size(), 3u);
        EXPECT_EQ(chat->heartLives().Particles.size(), 3u);
        for (auto* list :
             {&chat->messageLines(), &chat->subMessageLines(), &chat->offlineMessageLines()})
            for (auto& l : *list) {
                ASSERT_NE(l.get(), nullptr);
                EXPECT_NE(l->blockButton(), nullptr);
                EXPECT_NE(l->sendingBar().BabyEmoji.get(), nullptr);
                EXPECT_NE(l->sendingBar().FillBar.get(), nullptr);
            }
        // Shows that activation adopted the level's canvas and gave it the manager's camera.
        EXPECT_EQ(game->MiniGameCanvas()->worldCamera(), game->MiniGameCamera());
        for (const auto& line : tw.log().Lines())
            EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    }
}

}  // namespace
}  // namespace MiniGames::BlocktheBaby_Minigame::BlocktheBaby_Scripts
