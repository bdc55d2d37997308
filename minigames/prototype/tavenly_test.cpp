// The life-sim prototype on its own scene: the character's modes and bar, the stat bars, the
// areas and the border, the stream quiz with its followers, and the camera's selfie view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/backend/input_replay.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/player_prefs.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "minigames/prototype/camera_follow.h"
#include "minigames/prototype/tavenly_border_behaviour.h"
#include "minigames/prototype/tavenly_character_bar_controller.h"
#include "minigames/prototype/tavenly_character_behaviour.h"
#include "minigames/prototype/tavenly_follower_behaviour.h"
#include "minigames/prototype/tavenly_popularity_controller.h"
#include "minigames/prototype/tavenly_stat_controller.h"
#include "minigames/prototype/tavenly_stream_chat_interaction.h"
#include "minigames/testing/main_scene_play.h"

namespace GameMechBehaviours::MiniGames::Tavenly {
namespace {

using engine::PlayerPrefs;
using Keys = TavenlyDataKeys;

// Runs the real prototype scene on a test world with in-memory prefs. Each test gets a fresh
// fixture, so stats, popularity and cooldown start over every time.
class TavenlyTest : public ::testing::Test {
protected:
    // The order matters: the prefs go to memory before anything is written, and the popularity is
    // stored before the load because the scene's start reads it.
    void SetUp() override {
        PlayerPrefs::UseInMemory();
        if (popularity >= 0) PlayerPrefs::SetInt(Keys::__POPULARITY__, popularity);
        ASSERT_TRUE(engine::Content::LoadSceneFile("scenes/prototype.json"));
        // Two frames are 0.04 s: enough for the start to store its stats, and short of the 0.1 s
        // after which the happiness bar comes in.
        tw.StepFrames(2);
    }
    // "/Root/child/...": the root by name, the rest below it, active or not.
    template <typename T>
    T* Find(const std::string& path) {
        // Searching from index 1 steps over the leading slash: "/Canvas/ChatPanel" splits at 7
        // into "/Canvas" and "ChatPanel". "/Character" has no second slash, so the root itself is
        // the result.
        const size_t slash = path.find('/', 1);
        engine::GameObject* go = engine::FindByNameOrPath(tw.world(), path.substr(0, slash));
        if (go && slash != std::string::npos) {
            engine::Transform* t = go->transform()->Find(path.substr(slash + 1));
            go = t ? t->gameObject() : nullptr;
        }
        // A function that returns a value can't use ASSERT, so a wrong path is recorded here and
        // the caller gets null. Only the object is checked, not whether it has the component.
        EXPECT_NE(go, nullptr) << path;
        return go ? go->GetComponent<T>() : nullptr;
    }
    TavenlyCharacterBehaviour* Character() { return Find<TavenlyCharacterBehaviour>("/Character"); }
    TavenlyStreamChatInteraction* Chat() {
        return Find<TavenlyStreamChatInteraction>("/Canvas/ChatPanel");
    }
    TavenlyBorderBehaviour* Border() { return Find<TavenlyBorderBehaviour>("/Border"); }
    engine::Animator* Anim() { return Character()->GetComponent<engine::Animator>(); }
    // In order of their names: index 0 is Follower1 and index 4 is Follower5. The quiz test relies
    // on this order.
    std::vector<TavenlyFollowerBehaviour*> Followers() {
        std::vector<TavenlyFollowerBehaviour*> out;
        for (int i = 1; i <= 5; ++i)
            out.push_back(
                Find<TavenlyFollowerBehaviour>("/Followers/Follower" + std::to_string(i)));
        return out;
    }
    // Stored stats lie within 0 and 1, so -1 can only mean that the key was not stored.
    float Stat(const char* key) { return PlayerPrefs::GetFloat(key, -1.f); }
    // Puts the character at `where` (it walks in the physics step, so triggers see it arrive).
    void WalkTo(const engine::Vector3& where) {
        auto* c = Character();
        c->OnSelected({});
        const engine::Vector3 d = where - c->transform()->position();
        // The pad's x and y drive the world's x and z, so a target straight ahead in z becomes the
        // drag (0, 1, 0). The direction is set once and not corrected on the way.
        c->OnDragged(engine::Vec3::Normalized(engine::Vector3{d.x, d.z, 0}));
        // Until it gets there or something (an area) takes it out of walking.
        minigames::testing::MainScenePlay(tw).StepUntil(
            [&] {
                // Height is taken out of the comparison, so only the distance on the ground
                // counts. Whether the walk arrived or ran out of time is not reported; tests check
                // the mode or position afterwards.
                engine::Vector3 p = c->transform()->position();
                p.y = where.y;
                return engine::Vec3::Distance(p, where) < 0.3f || c->Mode() != PlayerMode::Walking;
            },
            10);
    }
    // Opens the quiz as the selfie's mask clip would.
    void OpenQuiz() {
        // Skips the walk to the selfie area and its mask clip, so the character's position has no
        // part in the quiz tests. A failed ASSERT below leaves only this helper, not the test that
        // called it.
        Character()->ActivateMaskOnFace();
        tw.StepSeconds(1.0);
        ASSERT_TRUE(Chat()->gameObject()->activeInHierarchy());
    }

    int popularity = -1;  // stored before the scene starts; -1 stores nothing
    // Steps of 0.02 s: 50 frames to a second, which sets how fine the time tolerances in the tests
    // can be.
    engine::testing::TestWorld tw{1.0 / 50.0};
};

TEST_F(TavenlyTest, EveryStartResetsTheStatsAndKeepsPopularity) {
    EXPECT_FLOAT_EQ(Stat(Keys::__HAPPY_STAT__), 0.5f);
    EXPECT_FLOAT_EQ(Stat(Keys::__HUNGER_STAT__), 0.5f);
    EXPECT_FLOAT_EQ(Stat(Keys::__HYGIENE_STAT__), 0.5f);
    // The default of -1 makes this more than a check for zero: the start has to have stored the 0
    // itself.
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::__POPULARITY__, -1), 0);
    EXPECT_EQ(Find<engine::Text>("/Canvas/Popularity/Score")->text(), "0");
    tw.StepSeconds(0.6);
    auto* happy = Find<TavenlyStatController>("/Canvas/HappinessStat");
    EXPECT_TRUE(happy->IsActive) << "the happiness bar comes in 0.1 s after the start";
    EXPECT_FALSE(Find<TavenlyStatController>("/Canvas/HungerStat")->gameObject()->activeSelf());
}

// One character goes through the rows without a reset, so each row also shows that the flags of
// the row before were cleared. Idle comes last because the checks after the loop are about the
// state it leaves.
TEST_F(TavenlyTest, ModesSetTheAnimatorAsTheirTableSays) {
    struct Case {
        PlayerMode mode;
        bool walk, cheer, selfie;
    } cases[] = {
        {PlayerMode::Walking, true, false, false},
        {PlayerMode::Enjoying, false, true, false},
        {PlayerMode::Eating, false, false, false},
        {PlayerMode::StreamingPhone, false, false, true},
        {PlayerMode::PuttingMask, false, false, false},
        {PlayerMode::Idle, false, false, false},
    };
    auto* c = Character();
    auto* bar = Find<TavenlyCharacterBarController>("/BarCanvas/Bar");
    for (const Case& k : cases) {
        c->SetMode(k.mode);
        SCOPED_TRACE(static_cast<int>(k.mode));
        EXPECT_EQ(c->Mode(), k.mode);
        EXPECT_EQ(Anim()->GetBool("Walk"), k.walk);
        EXPECT_EQ(Anim()->GetBool("Cheer"), k.cheer);
        EXPECT_EQ(Anim()->GetBool("Selfie"), k.selfie);
        const bool barShown = k.mode == PlayerMode::Enjoying || k.mode == PlayerMode::Eating;
        // The bar is checked where it has to show (Enjoying, Eating) and where it has to hide
        // (Walking). For the other modes this test says nothing about it.
        if (barShown || k.mode == PlayerMode::Walking) {
            EXPECT_EQ(bar->gameObject()->activeSelf(), barShown);
        }
    }
    EXPECT_TRUE(c->Body()->isKinematic());
    EXPECT_FALSE(c->inputDisabled);
}

// BarColor is static, so no scene is loaded. The rows sit on both sides of each limit: 0.25 itself
// is still red and 0.6 itself is already green.
TEST(TavenlyBarColour, RedToAQuarterYellowBelowSixTenthsGreenAbove) {
    struct Case {
        float fill;
        engine::Color colour;
    } cases[] = {{0.f, engine::Color::Red()},      {0.25f, engine::Color::Red()},
                 {0.26f, engine::Color::Yellow()}, {0.599f, engine::Color::Yellow()},
                 {0.6f, engine::Color::Green()},   {1.f, engine::Color::Green()}};
    for (const Case& k : cases)
        EXPECT_EQ(TavenlyCharacterBehaviour::BarColor(k.fill), k.colour) << k.fill;
}

// Standing in the happiness area the bar steps up and each step is stored; at the top the step
// that reaches 1 stores nothing.
TEST_F(TavenlyTest, EnjoyingRaisesTheBarAndStoresEachStepUntilTheTop) {
    WalkTo(engine::Vector3{-3.5f, 0, 0});
    auto* c = Character();
    ASSERT_EQ(c->Mode(), PlayerMode::Enjoying);
    auto* fill = Find<engine::Image>("/BarCanvas/Bar/Fill");
    EXPECT_TRUE(Find<TavenlyCharacterBarController>("/BarCanvas/Bar")->gameObject()->activeSelf());
    tw.StepSeconds(1.0);
    EXPECT_GT(Stat(Keys::__HAPPY_STAT__), 0.6f);
    // The fill eases towards the stored value and may be caught on its way, so it may differ by
    // just over half a step of 0.1.
    EXPECT_NEAR(fill->fillAmount(), Stat(Keys::__HAPPY_STAT__), 0.051f);
    // 0.95 and a step of 0.1: the fill ends at 1, the stat stays.
    c->SetMode(PlayerMode::Cleaning);
    tw.StepSeconds(0.3);
    PlayerPrefs::SetFloat(Keys::__HAPPY_STAT__, 0.95f);
    fill->set_fillAmount(0.95f);
    // A fill tween still running would write over the 0.95 set by hand.
    engine::Tween::Cancel(fill->gameObject());
    c->SetMode(PlayerMode::Enjoying);
    // Set again after the mode change, so the next step starts from 0.95 whatever entering the
    // mode did to the fill. 0.95 + 0.1 passes 1, which is the case where nothing is stored.
    fill->set_fillAmount(0.95f);
    tw.StepSeconds(0.5);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.f);
    EXPECT_FLOAT_EQ(Stat(Keys::__HAPPY_STAT__), 0.95f);
}

TEST_F(TavenlyTest, TheSelfieAreaStopsTheCharacterAndOnCooldownItEnjoys) {
    WalkTo(engine::Vector3{0, 0, 5});
    auto* c = Character();
    EXPECT_EQ(c->Mode(), PlayerMode::PuttingMask);
    EXPECT_TRUE(c->inputDisabled);
    EXPECT_EQ(c->Body()->velocity(), engine::Vec3::zero) << "the body drifts on with input off";
    // Velocity alone would miss a body moved in some other way, so the position is also compared
    // over half a second.
    const engine::Vector3 at = c->transform()->position();
    tw.StepSeconds(0.5);
    EXPECT_LT(engine::Vec3::Distance(at, c->transform()->position()), 1e-3f);
    // The mask clip's event opens the quiz; its end gives the d-pad back.
    ASSERT_TRUE(minigames::testing::MainScenePlay(tw).StepUntil(
        [&] { return Chat()->gameObject()->activeInHierarchy(); }, 3));
    EXPECT_TRUE(Chat()->IsOnCooldown);
    for (bool right : {true, false, true}) {
        Chat()->OnClick(right);
        // 1.3 s is kStepDelay, kShrinkSeconds and kGrowSeconds together (0.2 + 0.5 + 0.6). A click
        // before the next panel shows would not count, and the quiz would not reach its end.
        tw.StepSeconds(1.3);
    }
    EXPECT_FALSE(Chat()->gameObject()->activeSelf());
    tw.StepSeconds(0.5);
    EXPECT_EQ(c->Mode(), PlayerMode::Idle);
    EXPECT_FALSE(c->inputDisabled);
    // Back into the area: the quiz is on cooldown for good.
    WalkTo(engine::Vector3{0, 0, 2});
    // The walk to z = 2 comes first so that this one enters the area anew. With the quiz on
    // cooldown the area gives Enjoying instead of PuttingMask.
    WalkTo(engine::Vector3{0, 0, 5});
    EXPECT_EQ(c->Mode(), PlayerMode::Enjoying);
}

TEST_F(TavenlyTest, AQuizOfThreeTakesThreeAnswersAndCompletesOnce) {
    int completed = 0;
    double completedAt = -1;
    OpenQuiz();
    // Added before the first answer, so a completion that came too early or twice would be counted
    // too.
    Chat()->OnComplete.Add([&] {
        ++completed;
        completedAt = engine::Time::time();
    });
    auto* chat = Chat();
    for (int answer = 0; answer < 3; ++answer) {
        // Each round clicks three times but the index moves by one, which shows that the two extra
        // clicks were dropped.
        EXPECT_EQ(chat->CurrentChatPart(), answer);
        chat->OnClick(true);
        // Answers while the quiz moves on are not counted.
        chat->OnClick(false);
        // 0.1 s is inside kStepDelay (0.2 s), so the next click also falls while the quiz is
        // moving on.
        tw.StepSeconds(0.1);
        chat->OnClick(true);
        // No wait after the third answer: its completion is due 0.2 s after the click and is timed
        // below.
        if (answer < 2) tw.StepSeconds(1.2);
    }
    // The third answer came 0.1 s before now, the step taken since that click.
    const double third = engine::Time::time() - 0.1;
    tw.StepSeconds(0.5);
    EXPECT_EQ(completed, 1);
    // Completion follows the last answer by kStepDelay; 0.03 allows for one frame of 0.02 s and
    // some rounding.
    EXPECT_NEAR(completedAt - third, 0.2, 0.03);
    // Three right answers: 150 each.
    EXPECT_EQ(TavenlyPopularityController::Popularity(), 450);
}

// Five followers and three spots, none authored in the list: the first right answer masks
// followers 0 and 1 from the list (5 / 2), then tries every follower found, skipping the masked.
TEST_F(TavenlyTest, ARightAnswerMasksHalfTheListThenEveryFollowerFound) {
    OpenQuiz();
    auto followers = Followers();
    ASSERT_EQ(Chat()->Followers.size(), 5u);
    Chat()->OnClick(true);
    // Checked without stepping the world: the masks are given within the click itself, while the
    // popularity is paid later.
    for (auto* f : followers) EXPECT_TRUE(f->IsMasked()) << f->name();
    // The list's followers 0 and 1 take two spots and follower 2, the first one found without a
    // mask, takes the third. Followers 3 and 4 are masked with no spot left. Which spot each one
    // gets is random, so only having one is checked.
    EXPECT_NE(followers[0]->_targetTransform.get(), nullptr);
    EXPECT_NE(followers[1]->_targetTransform.get(), nullptr);
    EXPECT_NE(followers[2]->_targetTransform.get(), nullptr);
    EXPECT_EQ(followers[3]->_targetTransform.get(), nullptr);
    EXPECT_EQ(followers[4]->_targetTransform.get(), nullptr);
    EXPECT_TRUE(Chat()->FollowerTransforms.empty());
    EXPECT_FLOAT_EQ(followers[0]->Speed(), 1.5f);
    // Their mask clips send the ones with a spot there; the others celebrate where they stand.
    const engine::Vector3 stays = followers[4]->transform()->position();
    tw.StepSeconds(3.0);
    for (int i = 0; i < 3; ++i) {
        const engine::Vector3 spot = followers[size_t(i)]->_targetTransform->position();
        EXPECT_LT(engine::Vec3::Distance(followers[size_t(i)]->transform()->position(), spot),
                  0.05f)
            << i;
    }
    // Compared exactly, since a follower without a spot must not move at all.
    EXPECT_EQ(followers[4]->transform()->position(), stays);
    auto* a = followers[4]->GetComponent<engine::Animator>();
    // Either celebration will do; the test does not fix which one a follower plays.
    EXPECT_TRUE(a->GetBool("Cheer") || a->GetBool("FistUp"));
    EXPECT_FALSE(a->GetBool("Walk"));
}

TEST_F(TavenlyTest, AWrongAnswerOnLowPopularityCostsNothingButHappinessFalls) {
    // Less than the 50 a wrong answer costs: the whole cost is dropped, rather than popularity
    // going to -20 or stopping at 0.
    PlayerPrefs::SetInt(Keys::__POPULARITY__, 30);
    OpenQuiz();
    const float happy = Stat(Keys::__HAPPY_STAT__);
    Chat()->OnClick(false);
    // Longer than kPayDelay (0.1 s), so a cost taken late would show as well.
    tw.StepSeconds(0.3);
    EXPECT_EQ(TavenlyPopularityController::Popularity(), 30);
    EXPECT_NEAR(Stat(Keys::__HAPPY_STAT__), happy - 0.1f, 1e-5f);
}

TEST_F(TavenlyTest, HappinessFromTheQuizStaysWithinZeroAndOne) {
    OpenQuiz();
    PlayerPrefs::SetFloat(Keys::__HAPPY_STAT__, 0.95f);
    // 0.95 + 0.1 would be 1.05 and is stored as 1; further down 0.05 - 0.1 would be -0.05 and is
    // stored as 0. Both are read right after the click, as happiness doesn't wait for the pay
    // delay.
    Chat()->OnClick(true);
    EXPECT_FLOAT_EQ(Stat(Keys::__HAPPY_STAT__), 1.f);
    // Without this wait the second answer would fall while the quiz is stepping and would not
    // count.
    tw.StepSeconds(1.3);
    PlayerPrefs::SetFloat(Keys::__HAPPY_STAT__, 0.05f);
    Chat()->OnClick(false);
    EXPECT_FLOAT_EQ(Stat(Keys::__HAPPY_STAT__), 0.f);
}

TEST_F(TavenlyTest, AFollowerOnItsWayStopsInAFinishZone) {
    auto* f = Followers()[0];
    auto* zone = Find<engine::Transform>("/FinishZone")->gameObject();
    auto* spot = tw.Make("FarSpot");
    // A spot past the zone, the zone on the straight way there.
    const engine::Vector3 from = f->transform()->position();
    const engine::Vector3 through = zone->transform()->position();
    // Twice the way to the zone puts the zone exactly halfway: with the zone 3 away, the spot is 6
    // away. A follower that ran on would end as far behind the zone as it began before it.
    spot->transform()->set_position(from + (through - from) * 2.f);
    ASSERT_TRUE(f->PutMaskOn(2.f, spot->transform()));
    // Called directly instead of waiting for the mask clip to send the follower off.
    f->WalkToTarget();
    tw.StepSeconds(2.5);
    EXPECT_LT(engine::Vec3::Distance(f->transform()->position(), through), 1.2f);
    auto* a = f->GetComponent<engine::Animator>();
    EXPECT_TRUE(a->GetBool("Cheer") || a->GetBool("FistUp"));
    // The null spot is not the reason for the refusal: in the quiz test followers 3 and 4 take a
    // mask without one.
    EXPECT_FALSE(f->PutMaskOn(1.f, nullptr)) << "a masked follower is skipped";
}

// Adds a push against the border to the same scene, so walking there and the areas on the way play
// no part.
class TavenlyBorderTest : public TavenlyTest {
protected:
    // Pushes into the border's middle for `seconds`.
    void Push(double seconds) {
        auto* c = Character();
        // Placed 1.4 short of the border in z and then dragged towards +z, so the push begins
        // almost at once.
        c->transform()->set_position(Border()->transform()->position() -
                                     engine::Vector3{0, 0, 1.4f});
        c->OnSelected({});
        c->OnDragged({0, 1, 0});
        tw.StepSeconds(seconds);
    }
};

TEST_F(TavenlyBorderTest, WithNoPopularityABorderNeitherCostsNorOpens) {
    // 1.5 s is 75 steps, more than the 50 that open a border when there is popularity to pay with.
    Push(1.5);
    EXPECT_EQ(Border()->CurrentRequiredPopularity, 50);
    EXPECT_TRUE(Border()->gameObject()->activeSelf());
    EXPECT_LT(Character()->transform()->position().z, Border()->transform()->position().z)
        << "walked through a closed border";
}

TEST_F(TavenlyBorderTest, FiftyStepsOfPushingOpenItOnceAndBringTheHungerBar) {
    PlayerPrefs::SetInt(Keys::__POPULARITY__, 200);
    auto* hunger = Find<TavenlyStatController>("/Canvas/HungerStat");
    // The pointers are taken before the push, so the checks still reach the border and its sign
    // once it is switched off.
    auto* border = Border();
    auto* count = Find<engine::Text>("/Border/Sign/Count");
    // A known positive value makes the sign tell the count: one activation gives -0.05, a second
    // would bring back 0.05.
    hunger->ChangeAmount = 0.05f;
    // 125 steps, well over the 50 needed. The price is still taken once: 200 - 50 leaves 150.
    Push(2.5);
    EXPECT_EQ(TavenlyPopularityController::Popularity(), 150);
    EXPECT_EQ(border->CurrentRequiredPopularity, 0);
    EXPECT_FALSE(border->gameObject()->activeSelf());
    EXPECT_EQ(count->text(), "0");
    EXPECT_TRUE(hunger->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(hunger->ChangeAmount, -0.05f) << "activated once, its sign flipped once";
}

// One fill tween at a time: a bar eases to a changed stat in its half second, where a tween
// restarted every frame would still be on its way.
TEST_F(TavenlyTest, AStatBarReachesAChangedStatInHalfASecond) {
    auto* happy = Find<TavenlyStatController>("/Canvas/HappinessStat");
    ASSERT_TRUE(
        minigames::testing::MainScenePlay(tw).StepUntil([&] { return happy->IsActive; }, 1));
    // Lets the first half-second ease finish, so the time measured next belongs to the new value
    // alone.
    tw.StepSeconds(0.6);
    PlayerPrefs::SetFloat(Keys::__HAPPY_STAT__, 0.9f);
    // The half second of the ease and about two frames more.
    tw.StepSeconds(0.55);
    EXPECT_NEAR(happy->FillerImage->fillAmount(), 0.9f, 1e-4f);
}

// The happiness and hunger bars, active together, each show their own stat.
TEST_F(TavenlyTest, TwoStatBarsShowTheirOwnStats) {
    // Set after the start, which puts every stat at 0.5. The two values lie far apart, so a bar
    // showing the other's stat would fail clearly.
    PlayerPrefs::SetFloat(Keys::__HAPPY_STAT__, 0.9f);
    PlayerPrefs::SetFloat(Keys::__HUNGER_STAT__, 0.2f);
    auto* happy = Find<TavenlyStatController>("/Canvas/HappinessStat");
    auto* hunger = Find<TavenlyStatController>("/Canvas/HungerStat");
    // Past the 0.1 s after which the happiness bar comes in, so both bars run together from here
    // on.
    tw.StepSeconds(0.2);
    hunger->Activate();
    tw.StepSeconds(1.5);
    EXPECT_NEAR(happy->FillerImage->fillAmount(), 0.9f, 1e-3f);
    EXPECT_NEAR(hunger->FillerImage->fillAmount(), 0.2f, 1e-3f);
}

TEST_F(TavenlyTest, InTheSelfieViewTheCameraDriftsBackAndKeepsThePhoneInView) {
    auto* camera = Find<CameraFollow>("/Camera");
    auto* c = Character();
    camera->SwitchToView(ViewType::Selfie);
    tw.StepSeconds(0.35);
    const engine::Vector3 selfie = c->transform()->position() + camera->SelfieOffset;
    EXPECT_LT(engine::Vec3::Distance(camera->transform()->position(), selfie), 0.1f);
    tw.StepSeconds(1.5);
    const engine::Vector3 normal = c->transform()->position() + camera->FollowOffset;
    // Less than half the way from the selfie offset to the normal one may be left.
    EXPECT_LT(engine::Vec3::Distance(camera->transform()->position(), normal),
              engine::Vec3::Distance(selfie, normal) / 2);
    const engine::Vector3 toPhone =
        engine::Vec3::Normalized(camera->Phone->position() - camera->transform()->position());
    // Both directions have length 1, so the dot product is the cosine of the angle between them;
    // 0.98 allows about 11 degrees.
    EXPECT_GT(glm::dot(camera->transform()->forward(), toPhone), 0.98f);
}

// The whole prototype by a player's fingers on the d-pad and the quiz's buttons: through the
// fun area, into the selfie area (mask, quiz: right, wrong, right), then through the border.
TEST_F(TavenlyTest, APlayerWalksStreamsAndPaysTheBorderOpen) {
    minigames::testing::MainScenePlay play(tw);
    play.Play(R"(at 0.5 down 225 300
at 0.55 drag 210 317
at 0.6 drag 192 338
at 1.95 up 192 338
)");
    EXPECT_GT(Stat(Keys::__HAPPY_STAT__), 0.6f) << "walking through the fun area raises happiness";
    // Taken before the quiz, so the quiz's own effect on happiness can be told from that of the
    // fun area.
    const float happy = Stat(Keys::__HAPPY_STAT__);
    play.Play(R"(at 2.0 down 225 300
at 2.05 drag 240 321
at 2.1 drag 255 343
at 3.6 up 255 343
)");
    EXPECT_TRUE(Character()->inputDisabled) << "the selfie area takes the d-pad away";
    ASSERT_TRUE(play.StepUntil([&] { return Chat()->gameObject()->activeInHierarchy(); }, 3));
    tw.StepSeconds(0.5);
    std::vector<int> popularity;
    for (const char* answer : {"Question1/AnswerA", "Question2/AnswerA", "Question3/AnswerA"}) {
        play.Tap(std::string("Canvas/ChatPanel/") + answer);
        tw.StepSeconds(1.5);
        popularity.push_back(TavenlyPopularityController::Popularity());
    }
    // Right, wrong, right: 0 + 150, then 150 - 50, then 100 + 150.
    EXPECT_EQ(popularity, (std::vector<int>{150, 100, 250}));
    // +0.1 - 0.1 + 0.1 leaves 0.1. This holds only if happiness was at most 0.9 before the quiz,
    // as the cap at 1 would otherwise cut the first gain.
    EXPECT_NEAR(Stat(Keys::__HAPPY_STAT__), happy + 0.1f, 1e-4f);
    EXPECT_EQ(Character()->Mode(), PlayerMode::Idle);
    EXPECT_FALSE(Character()->inputDisabled);
    auto* border = Border();
    play.Play(R"(at 0.5 down 225 300
at 0.55 drag 225 330
at 0.6 drag 225 380
at 4.5 up 225 380
)");
    EXPECT_FALSE(border->gameObject()->activeSelf());
    EXPECT_GT(Character()->transform()->position().z, border->transform()->position().z);
    // The border's 50 out of the 250 from the quiz.
    EXPECT_EQ(PlayerPrefs::GetInt(Keys::__POPULARITY__, -1), 200);
    EXPECT_TRUE(Find<TavenlyStatController>("/Canvas/HungerStat")->gameObject()->activeSelf());
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames::Tavenly
