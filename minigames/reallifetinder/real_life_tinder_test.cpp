/*
 * Drives the minigame from its template with synthetic touches and checks the swipe, queue,
 * tutorial hand, camera and finish. Start instantiates and activates the game and caches its
 * parts; Down, Move and Up then feed the input relay, and Step advances the world and the test's
 * own clock together. Timing checks compare that clock with the delays, so tests advance time
 * through Step. Edited templates supply the short, empty or badly anchored queues.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/game/rewarded_object_manager.h"
#include "core/input/input_event_handler.h"
#include "core/testing/game_core_scene.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/haptics/haptics.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/content_edit.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"
#include "minigames/reallifetinder/real_life_tinder_char.h"
#include "minigames/reallifetinder/real_life_tinder_gameplay.h"
#include "minigames/reallifetinder/real_life_tinder_input_manager.h"
#include "minigames/reallifetinder/real_life_tinder_level.h"
#include "minigames/reallifetinder/real_life_tinder_minigame_manager.h"

namespace GameMechBehaviours::MiniGames {
namespace {

using engine::testing::ChildAt;
using engine::testing::ComponentFields;
using engine::testing::EditedTemplate;

using engine::Json;
using engine::Vector2;

constexpr const char* kTemplate = "templates/reallifetinder/real_life_tinder.json";

// The first level's queue cut to its first `people` people (and `anchors` anchors).
std::string QueueOf(size_t people, size_t anchors) {
    // Only LevelA is edited. Both counts must stay within the template's own lists, since the
    // iterators are moved ahead without a check.
    return EditedTemplate(kTemplate, [=](Json& root) {
        Json& level = ComponentFields(*ChildAt(root, "Levels/LevelA"), "RealLifeTinder_Level");
        level["_chars"] =
            Json(std::vector<Json>(level["_chars"].begin(), level["_chars"].begin() + people));
        level["_charTransforms"] = Json(std::vector<Json>(
            level["_charTransforms"].begin(), level["_charTransforms"].begin() + anchors));
    });
}

// Each test gets a fresh world and scene. The raw pointers stay null until Start has run.
class RealLifeTinderTest : public ::testing::Test {
protected:
    // A game manager lets haptics play and answers which rewarded item is selected.
    void SetUp() override {
        // At this width a sixth of the screen is 75 pixels, the unit behind the pixel offsets in
        // these tests. The size is global state, so TearDown puts the default back.
        engine::Screen::SetSize(450, 800);
        scene.Start();
    }
    void TearDown() override {
        engine::Screen::SetSize(engine::Screen::kDefaultWidth, engine::Screen::kDefaultHeight);
    }

    void Start(const std::string& minigame = kTemplate) {
        game = engine::Instantiate<RealLifeTinder_MinigameManager>(engine::TemplateRef{minigame});
        ASSERT_NE(game, nullptr);
        // Added before activation so that no finish can be missed. The time is noted before Step
        // adds the current frame, so it can read one frame early.
        game->Finished.Add([this](bool ok, const FinishParameters&) {
            finishedAt = time;
            finishedOk = ok;
        });
        game->ActivateMiniGame(0, false);
        gameplay = game->Gameplay();
        ASSERT_NE(gameplay, nullptr);
        level = gameplay->CurrentLevel();
        ASSERT_NE(level, nullptr);
        input = level->Input();
        ASSERT_NE(input, nullptr);
        // This frame is not added to the test's clock, so time is still 0 when a test begins.
        tw.StepFrame();
        // Touches go in through the handler beside the input manager, which puts the relaying of
        // events under test as well.
        relay = input->GetComponent<InputEventHandler>();
        ASSERT_NE(relay, nullptr);
    }
    void Step(double seconds) {
        const double end = time + seconds;
        // The small margin absorbs rounding in the summed frame times, which could otherwise cost
        // one frame too many.
        while (time < end - 1e-9) {
            tw.StepFrame();
            time += tw.dt();
        }
    }
    static engine::PointerEventData At(Vector2 p) {
        engine::PointerEventData d;
        d.pointerId = 0;
        d.position = p;
        return d;
    }
    void Down(Vector2 p) {
        auto d = At(p);
        relay->OnPointerDown(d);
    }
    void Move(Vector2 p) {
        auto d = At(p);
        relay->OnDrag(d);
    }
    void Up(Vector2 p) {
        auto d = At(p);
        relay->OnPointerUp(d);
    }
    // A finger from the middle of the screen by `offset` pixels, then up.
    void Swipe(Vector2 offset) {
        const Vector2 from{225.f, 400.f};
        Down(from);
        Move(from + offset * 0.5f);
        Move(from + offset);
        Up(from + offset);
    }
    void Tap() {
        Down({225.f, 400.f});
        Up({225.f, 400.f});
    }
    // Counts since the recording began, not since the last swipe. The level vibrates once for each
    // chosen swipe, so this is also the number of people sent off.
    int Successes() {
        int n = 0;
        for (const auto& c : engine::Haptics::recorder().calls())
            if (c.op == engine::HapticCall::Op::Haptic && c.kind == engine::HapticKind::Success)
                ++n;
        return n;
    }
    // The path is relative to the minigame's root; a missing object gives null.
    engine::GameObject* At(const std::string& path) {
        auto* t = game->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }

    engine::testing::TestWorld tw;
    core::testing::GameCoreScene scene{core::testing::GameCoreScene::RecordsFor({LevelIDs::Va})};
    double time = 0;
    RealLifeTinder_MinigameManager* game = nullptr;
    RealLifeTinder_Gameplay* gameplay = nullptr;
    RealLifeTinder_Level* level = nullptr;
    RealLifeTinder_InputManager* input = nullptr;
    InputEventHandler* relay = nullptr;
    // Negative means not finished yet.
    double finishedAt = -1;
    bool finishedOk = false;
};

TEST_F(RealLifeTinderTest, TheSwipeVectorFollowsTheMainAxisInSixthsOfTheScreen) {
    Start();
    const float w = 450.f / 6.f;
    struct Case {
        const char* name;
        Vector2 offset;
        Vector2 vector;
        TinderChoices choice;
    };
    // Each row gives the pixel offset, the clamped vector and the choice. For instance, 2w across
    // and 1.5w up is wider than it is high, so it becomes (1, 0) and chooses right.
    const std::vector<Case> cases = {
        {"short", {0.4f * w, 0.f}, {0.4f, 0.f}, TinderChoices::None},
        {"downward, by its x only", {0.6f * w, -3.f * w}, {0.6f, 0.f}, TinderChoices::Right},
        {"straight down", {0.f, -3.f * w}, {0.f, 0.f}, TinderChoices::None},
        {"right by w", {w, 0.2f * w}, {1.f, 0.f}, TinderChoices::Right},
        {"wide and up", {2.f * w, 1.5f * w}, {1.f, 0.f}, TinderChoices::Right},
        {"left", {-1.5f * w, 0.5f * w}, {-1.f, 0.f}, TinderChoices::Left},
        {"steep up", {0.3f * w, 2.f * w}, {0.f, 1.f}, TinderChoices::Up},
        {"a little up", {0.f, 0.3f * w}, {0.f, 0.3f}, TinderChoices::None},
    };
    std::vector<Vector2> dragged;
    std::vector<TinderChoices> released;
    input->OnDrag.Add([&](Vector2 v) { dragged.push_back(v); });
    input->OnRelease.Add([&](TinderChoices c) { released.push_back(c); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dragged.clear();
        released.clear();
        // A choosing swipe from the previous row has disabled the input. No frames run inside this
        // loop, so the delayed call that would enable it again never fires.
        input->inputDisabled = false;
        Swipe(c.offset);
        ASSERT_FALSE(dragged.empty());
        // Each swipe drags twice, first to half the offset, so only the last vector is compared.
        EXPECT_NEAR(dragged.back().x, c.vector.x, 1e-4f);
        EXPECT_NEAR(dragged.back().y, c.vector.y, 1e-4f);
        ASSERT_EQ(released.size(), 1u);
        EXPECT_EQ(released[0], c.choice);
    }
}

TEST_F(RealLifeTinderTest, TheIndicatorOfTheSwipesSideGrowsAndFadesIn) {
    Start();
    auto* fun = At("Indicators/Fun");
    auto* trash = At("Indicators/Trash");
    auto* badge = At("Indicators/Fun/Badge")->GetComponent<engine::SpriteRenderer>();
    Down({225.f, 400.f});
    Move({225.f + 0.5f * 75.f, 400.f});
    // 37.5 of 75 pixels is 0.5, which puts the scale at 1 + 0.5 * 0.2 = 1.1 and the badge's alpha
    // at 0.5.
    EXPECT_NEAR(level->RightValue(), 0.5f, 1e-4f);
    EXPECT_NEAR(fun->transform()->localScale().x, 1.1f, 1e-4f);
    EXPECT_NEAR(badge->color().a, 0.5f, 1e-4f);
    EXPECT_NEAR(trash->transform()->localScale().x, 1.f, 1e-4f);
    // The finger has not been lifted, so this offset is still measured from the first press:
    // -18.75 / 75 gives a left value of 0.25, and the right side must fall back to 0.
    Move({225.f - 0.25f * 75.f, 400.f});
    EXPECT_EQ(level->RightValue(), 0.f);
    EXPECT_NEAR(level->LeftValue(), 0.25f, 1e-4f);
    EXPECT_NEAR(trash->transform()->localScale().x, 1.05f, 1e-4f);
    EXPECT_EQ(badge->color().a, 0.f);
    // Too short to choose: everything goes back to rest and the person stays.
    Up({225.f - 0.25f * 75.f, 400.f});
    EXPECT_EQ(level->LeftValue(), 0.f);
    EXPECT_NEAR(trash->transform()->localScale().x, 1.f, 1e-4f);
    // Longer than the whole leave and enable wait, so a wrongly started exit would show in the
    // queue.
    Step(2);
    EXPECT_EQ(level->Chars().size(), 3u);
    EXPECT_EQ(Successes(), 0);
}

TEST_F(RealLifeTinderTest, ASwipeSendsTheFrontPersonOffAndTheQueueStepsForward) {
    Start();
    // Copies of the references, needed because the queue's indices shift once the first person is
    // erased.
    auto first = level->Chars()[0], second = level->Chars()[1], third = level->Chars()[2];
    const auto positions = level->Positions();
    ASSERT_EQ(positions.size(), 3u);
    Swipe({100.f, 0.f});
    const double swiped = time;
    EXPECT_EQ(Successes(), 1);
    EXPECT_EQ(level->RightValue(), 1.f);
    EXPECT_TRUE(input->inputDisabled);
    // These two steps straddle the 0.75 s leave wait: at 0.7 s the first person is still current,
    // at 0.8 s the second is.
    Step(0.7);
    EXPECT_EQ(level->CurrentChar(), first.get());
    Step(0.1);
    EXPECT_EQ(level->CurrentChar(), second.get());
    EXPECT_EQ(level->RightValue(), 0.f);
    EXPECT_FALSE(first->gameObject()->activeSelf())
        << "the leaving clip's end takes the person out";
    // The next swipe works 1.25 s after the release, not before.
    Step(1.2 - (time - swiped));
    // Input returns 0.75 + 0.5 = 1.25 s after the release, so it is checked at about 1.2 s and
    // again at 1.3 s.
    EXPECT_TRUE(input->inputDisabled);
    Step(0.1);
    EXPECT_FALSE(input->inputDisabled);
    Step(0.2);
    // The step forward began at 0.75 s and the clock now reads about 1.5 s, enough for both to
    // reach the anchor ahead of them.
    EXPECT_LT(glm::length(second->transform()->position() - positions[0]), 1e-3f);
    EXPECT_LT(glm::length(third->transform()->position() - positions[1]), 1e-3f);
    EXPECT_LT(finishedAt, 0);
}

// With a single person the delayed callback goes straight to the finish, so the input must still
// be off at the end.
TEST_F(RealLifeTinderTest, OnePersonIsWonAtTheFirstSwipe) {
    Start(QueueOf(1, 1));
    Swipe({0.f, 200.f});
    const double swiped = time;
    // The finish is due about 2.25 s after the swipe; the checks at 2.2 s and 2.3 s enclose it.
    Step(2.2);
    EXPECT_LT(finishedAt, 0) << "the finish came before the wait and its delay";
    Step(0.1);
    ASSERT_GE(finishedAt, 0);
    EXPECT_TRUE(finishedOk);
    EXPECT_NEAR(finishedAt - swiped, 0.75 + 0.5 + 1.0, 0.05);
    EXPECT_TRUE(input->inputDisabled);
}

TEST_F(RealLifeTinderTest, ABareTapAfterASwipeSendsNobodyOff) {
    Start();
    auto second = level->Chars()[1];
    Swipe({100.f, 0.f});
    // Just past the 1.25 s lock. A tap made earlier would be ignored and prove nothing.
    Step(1.3);
    ASSERT_FALSE(input->inputDisabled);
    // No drag comes between press and release, so the choice depends on the press having cleared
    // the old vector.
    Tap();
    EXPECT_EQ(Successes(), 1) << "the tap released with the last swipe";
    Step(1.5);
    EXPECT_EQ(level->CurrentChar(), second.get());
    EXPECT_EQ(level->Chars().size(), 2u);
}

TEST_F(RealLifeTinderTest, TheTutorialHandShowsAfterASecondUntilTheFirstSwipe) {
    Start();
    auto* hand = gameplay->TutorialHand();
    ASSERT_NE(hand, nullptr);
    Step(0.9);
    EXPECT_FALSE(hand->activeSelf());
    Step(0.2);
    EXPECT_TRUE(hand->activeSelf());
    Swipe({-100.f, 0.f});
    EXPECT_FALSE(hand->activeSelf());
    // Lets the lock run out and gives the hand time to reappear, before a second swipe repeats the
    // check.
    Step(3);
    Swipe({-100.f, 0.f});
    EXPECT_FALSE(hand->activeSelf());
}

TEST_F(RealLifeTinderTest, ASwipeInTheFirstSecondKeepsTheHandAway) {
    Start();
    auto* hand = gameplay->TutorialHand();
    // The swipe lands before the hand is due at one second; the later step passes that moment and
    // checks that it stays hidden.
    Step(0.5);
    Swipe({100.f, 0.f});
    EXPECT_TRUE(gameplay->FirstDragOccured());
    Step(1);
    EXPECT_FALSE(hand->activeSelf()) << "the late show brought the hand back for good";
}

TEST_F(RealLifeTinderTest, AQueueWithoutPeopleIsLoggedAndIgnoresSwipes) {
    engine::testing::ExpectError expected("has no people in its queue");
    // Start still succeeds, because the gameplay, level and input exist even when the queue is
    // empty.
    Start(QueueOf(0, 0));
    EXPECT_EQ(level->CurrentChar(), nullptr);
    Swipe({100.f, 0.f});
    Step(3);
    EXPECT_EQ(Successes(), 0);
    EXPECT_LT(finishedAt, 0);
}

TEST_F(RealLifeTinderTest, TooFewAnchorsAreLoggedAndTheQueueStillEnds) {
    engine::testing::ExpectError expected("has 1 queue anchors for 3 people");
    Start(QueueOf(3, 1));
    // Each round outlasts the 1.25 s lock, so all three swipes count although two people have no
    // anchor.
    for (int i = 0; i < 3; ++i) {
        Swipe({100.f, 0.f});
        Step(1.3);
    }
    // Together with the last round this makes 2.8 s, past the 2.25 s or so that a finish takes.
    Step(1.5);
    EXPECT_TRUE(finishedOk);
}

TEST_F(RealLifeTinderTest, TheCameraTiltsWithTheSwipe) {
    Start();
    Down({225.f, 400.f});
    Move({225.f, 400.f + 2 * 75.f});  // up
    // One frame is needed because the target angles are computed in Update, not in the drag
    // handler.
    Step(tw.dt());
    const engine::Vector3 up = level->TargetAngles();
    EXPECT_NEAR(up.x, level->LeftBorderCamX, 1e-4f);
    EXPECT_NEAR(up.y, 0.f, 1e-4f);
    // Moving right without lifting must drop the up value, so the x angle returns to the middle of
    // its range.
    Move({225.f + 75.f, 400.f});  // right
    Step(tw.dt());
    EXPECT_NEAR(level->TargetAngles().x, 0.f, 1e-4f);
    EXPECT_NEAR(level->TargetAngles().y, level->RightBorderCamY, 1e-4f);
    // The pivot closes 4 * dt of the gap per frame, so after two seconds roughly e^-8 of it, about
    // 0.03 percent, is left.
    Step(2);
    const engine::Vector3 e = At("CameraPivot")->transform()->localEulerAngles();
    EXPECT_NEAR(e.y, level->RightBorderCamY, 0.2f);
}

class RealLifeTinderItemTest : public RealLifeTinderTest {};

TEST_F(RealLifeTinderItemTest, TheSelectedItemPicksTheQueue) {
    // Must come before Start, since the selected index is read while the minigame is being
    // activated.
    scene.rewardedObjects->SetItemData(MiniGameTypes::RealLifeTinder, 1,
                                       Managers::ItemStatus::Selected);
    Start();
    EXPECT_EQ(game->SelectedIndex(), 1);
    EXPECT_EQ(level, gameplay->Levels()[1].get());
    EXPECT_EQ(level->Chars().size(), 4u);
    // The queue that was not picked has to be inactive.
    EXPECT_FALSE(gameplay->Levels()[0]->gameObject()->activeSelf());
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
