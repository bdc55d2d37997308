// Peeker on its authored template: the peeking counter, the catches, the red warning and the
// shake, with the partner's looks sent by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "core/testing/game_core_scene.h"
#include "core/util/anim_event_trigger_detector.h"
#include "engine/anim/animator.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/haptics/haptics.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/pointer.h"
#include "engine/testing/recording_animator.h"
#include "engine/testing/test_world.h"
#include "engine/ui/image.h"
#include "minigames/peeker/peeker_minigame_manager.h"

namespace GameMechBehaviours::MiniGames {
namespace {

constexpr const char* kTemplate = "templates/peeker/peeker.json";
const engine::Vector2 kFinger{225.f, 400.f};

// Runs the authored template through activation and hands each test a round that has settled.
// Three recorders keep the triggers sent to the partner, the man and the cheater, so a test can
// tell a win from a loss by what the characters were told to do. Events sent through Look and
// touches sent through Press and Release then drive the round.
class PeekerTest : public ::testing::Test {
protected:
    // A game manager lets haptics play.
    void SetUp() override {
        scene.Start();
        game = engine::Instantiate<PeekerMinigameManager>(engine::TemplateRef{kTemplate});
        ASSERT_NE(game, nullptr);
        partner = Part("Partner");
        // The partner's looks come from the tests, not from its clip.
        partner->GetComponent<engine::Animator>()->set_enabled(false);
        // The recorders are optionals because they need animators that exist only once the
        // template has been instantiated.
        partnerCalls.emplace(partner->GetComponent<engine::Animator>());
        manCalls.emplace(Part("Man")->GetComponent<engine::Animator>());
        cheaterCalls.emplace(Part("Cheater")->GetComponent<engine::Animator>());
        // Finishes are counted, not just flagged, so that a round finishing twice would show. The
        // handlers are added before activation so that nothing raised from then on is missed.
        game->Finished.Add([this](bool ok, const FinishParameters&) {
            ++finishes;
            finishedOk = ok;
        });
        game->RewardedPopupOpening.Add([this] { ++popups; });
        game->ActivateMiniGame(0, false);
        camera = game->MiniGameCamera()->gameObject();
        // Read straight after activation, before a frame has run, as the resting place that the
        // shake tests measure from.
        hide = camera->transform()->position();
        // The glimpse of the room and the pan back.
        tw.StepSeconds(1.1);
    }
    // Feeds an event to the partner's detector as if her clip had raised it. The manager reacts
    // within the call, so a test can check catches right after it without stepping.
    void Look(const std::string& name) {
        partner->GetComponent<Utilities::AnimEventTriggerDetector>()->OnAnimEvent(name);
    }
    void Press(int finger = 0) { engine::testing::Press(tw, kFinger, finger); }
    void Release(int finger = 0) { engine::testing::Release(tw, finger); }
    float RedAlpha() const { return game->redImage()->color().a; }
    float Emission() const {
        return Part("PeekParticles")
            ->GetComponent<engine::ParticleSystem>()
            ->emission.rateOverTime.constant();
    }
    // How far the camera strays from its hiding place over the next frames; it ends back there.
    float ShakeAfterCatch() {
        // Keeps the largest distance over 40 frames, because a shake sampled on a single frame
        // could happen to be near its resting place.
        float moved = 0.f;
        for (int i = 0; i < 40; ++i) {
            tw.StepFrame();
            moved = std::max(moved, glm::length(camera->transform()->position() - hide));
        }
        EXPECT_NEAR(glm::length(camera->transform()->position() - hide), 0.f, 1e-4f);
        return moved;
    }
    // Seconds of peeking collected, to a physics step.
    float Counter() const { return game->counter(); }
    engine::GameObject* Part(const std::string& path) const {
        engine::Transform* t = game->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }

    engine::testing::TestWorld tw;
    core::testing::GameCoreScene scene{core::testing::GameCoreScene::RecordsFor({LevelIDs::La})};
    PeekerMinigameManager* game = nullptr;
    engine::GameObject* partner = nullptr;
    engine::GameObject* camera = nullptr;
    engine::Vector3 hide{0.f};
    std::optional<engine::testing::AnimatorRecorder> partnerCalls, manCalls, cheaterCalls;
    int finishes = 0;
    bool finishedOk = false;
    int popups = 0;
};

// Two seconds halve to one at the catch, which leaves four of the five to collect. After 3.9 s
// more the total is about 4.9 and must not win; another 0.15 s takes it past 5.
TEST_F(PeekerTest, TwoSecondsThenACatchLeaveOneSecondAndFourMoreWin) {
    Press();
    tw.StepSeconds(2.0);
    EXPECT_NEAR(Counter(), 2.f, 0.04f);
    EXPECT_EQ(Emission(), PeekerMinigameManager::kPeekingEmissionRate);
    Look("LookUp");
    EXPECT_EQ(game->failCount(), 1);
    EXPECT_FALSE(game->inputDown());
    // The tolerance is half of the one above, since halving the counter halves its error too.
    EXPECT_NEAR(Counter(), 1.f, 0.02f);
    tw.StepSeconds(0.2);
    // The bar is filled by the counter's share of the five seconds, so one second collected gives
    // about 0.2.
    EXPECT_NEAR(game->cheatBar()->image()->fillAmount(), Counter() / 5.f, 0.001f);
    EXPECT_NEAR(Counter(), 1.f, 0.02f) << "the counter runs only while peeking";

    // The finger has been down since the start although the catch ended the peek, so a new peek
    // needs a lift and a fresh press. LookDown has to come before that press, or the press would
    // be the second catch.
    Release();
    Look("LookDown");
    Press();
    tw.StepSeconds(3.9);
    EXPECT_FALSE(game->win());
    EXPECT_EQ(finishes, 0);
    tw.StepSeconds(0.15);
    ASSERT_TRUE(game->win());
    EXPECT_TRUE(game->finished());
    EXPECT_TRUE(manCalls->WasTriggered("Win"));
    EXPECT_TRUE(cheaterCalls->WasTriggered("Win"));
    EXPECT_FALSE(partnerCalls->WasTriggered("Fail"));

    // The camera keeps looking at the couple while the finish waits.
    tw.StepSeconds(1.0);
    const engine::Vector3 toFinish = glm::normalize(Part("Points/Finish")->transform()->position() -
                                                    camera->transform()->position());
    // A dot product above 0.999 means the camera points within about 2.6 degrees of the finish
    // point.
    EXPECT_GT(glm::dot(camera->transform()->forward(), toFinish), 0.999f);
    const float counted = Counter();
    Release();
    Press();
    tw.StepSeconds(0.5);
    EXPECT_EQ(Counter(), counted) << "presses after the win change nothing";
    // With the 1.5 s already stepped this passes the 3.5 s finish delay, and the count of one
    // shows that the presses in between did not bring on a second finish.
    tw.StepSeconds(3.5);
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(finishedOk);
    EXPECT_EQ(popups, 0);
}

// Half of nothing is nothing, so the counter can't reveal this catch; the fail count does. The
// second watched press then loses the round.
TEST_F(PeekerTest, APressWhileWatchedIsACatchEvenWithNothingCollected) {
    // This game scene has no second-chance screen; the opening is what counts.
    engine::testing::ExpectError noScreen("no screen of kind SecondChanceRetryPopup");
    Look("LookingUp");
    Look("LookUp");
    Press();
    EXPECT_EQ(game->failCount(), 1);
    EXPECT_EQ(Counter(), 0.f);
    EXPECT_FALSE(game->inputDown()) << "a caught press does not peek";
    tw.StepSeconds(0.5);
    EXPECT_EQ(Counter(), 0.f);
    Release();
    Look("LookDown");

    // The fail count carries over from the first look, so one more watched press is enough to
    // lose.
    Look("LookingUp");
    Look("LookUp");
    Press();
    EXPECT_TRUE(game->finished());
    EXPECT_TRUE(partnerCalls->WasTriggered("Fail"));
    EXPECT_EQ(popups, 0) << "the popup waits for the partner's angry animation";
    Look("Failed");
    EXPECT_EQ(popups, 1);
    Release();
    Look("LookDown");
    Press();
    // Six seconds is longer than the five a win needs, so a press that still counted after the
    // loss would win here. No finish is raised either: the loss stops at the popup.
    tw.StepSeconds(6);
    EXPECT_FALSE(game->win());
    EXPECT_EQ(finishes, 0);
}

// The peek is ended by the look alone, with the finger left down, so nothing interrupts the turn
// back before the shake.
TEST_F(PeekerTest, TheFirstCatchTurnsBackAndShakesTheCamera) {
    Press();
    tw.StepSeconds(1.0);
    Look("LookUp");
    ASSERT_EQ(game->failCount(), 1);
    EXPECT_GT(ShakeAfterCatch(), 0.001f);
}

// The lift comes 0.05 s after the catch, inside the 0.1 s that the caught turn takes. The stray
// must be exactly zero, which shows that the shake never began rather than being cut short.
TEST_F(PeekerTest, LiftingWithinATenthOfASecondOfTheFirstCatchSkipsTheShake) {
    Press();
    tw.StepSeconds(1.0);
    Look("LookUp");
    tw.StepSeconds(0.05);
    Release();
    EXPECT_EQ(ShakeAfterCatch(), 0.f);
}

// The two events are sent apart to show that they do separate jobs: LookUp without LookingUp
// catches but leaves the frame clear, and LookingUp starts the one-second fade. Half a second in,
// alpha is about 0.5; after 1.1 s it is full, and LookDown fades it back out.
TEST_F(PeekerTest, TheRedFrameFollowsLookingUpAndLookDownButTheCatchFollowsLookUp) {
    Press();
    tw.StepSeconds(0.5);
    Look("LookUp");
    EXPECT_EQ(game->failCount(), 1) << "LookUp alone is enough to be seen";
    tw.StepSeconds(0.5);
    EXPECT_EQ(RedAlpha(), 0.f);

    Look("LookingUp");
    tw.StepSeconds(0.5);
    EXPECT_NEAR(RedAlpha(), 0.5f, 0.05f);
    tw.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(RedAlpha(), 1.f);
    Look("LookDown");
    EXPECT_FALSE(game->lookingToUs());
    tw.StepSeconds(1.1);
    EXPECT_FLOAT_EQ(RedAlpha(), 0.f);
}

// The second finger lands before the first lifts, so at least one is down throughout. The two half
// seconds add up to one, and only the last lift ends the peek and stops the particles.
TEST_F(PeekerTest, ASecondFingerComingAndGoingKeepsThePeek) {
    Press(0);
    tw.StepSeconds(0.5);
    engine::testing::Press(tw, kFinger + engine::Vector2{60.f, 0.f}, 1);
    Release(0);
    tw.StepSeconds(0.5);
    EXPECT_TRUE(game->inputDown()) << "the second finger is still down";
    EXPECT_NEAR(Counter(), 1.f, 0.06f);
    Release(1);
    EXPECT_FALSE(game->inputDown());
    EXPECT_EQ(Emission(), 0.f);
}

TEST_F(PeekerTest, PeekingVibratesAndACatchReportsAFailure) {
    // Drops what was recorded during set-up, so the counts below belong to this press and this
    // catch.
    engine::Haptics::recorder().Clear();
    Press();
    tw.StepSeconds(0.3);
    Look("LookUp");
    int medium = 0, failure = 0;
    for (const auto& c : engine::Haptics::recorder().calls()) {
        if (c.op != engine::HapticCall::Op::Haptic) continue;
        // Each comparison adds one when it holds, so one pass counts both kinds.
        medium += c.kind == engine::HapticKind::MediumImpact;
        failure += c.kind == engine::HapticKind::Failure;
    }
    EXPECT_EQ(medium, 1);
    EXPECT_EQ(failure, 1);
}

// The partner's own clip is switched back on here, unlike in the other tests, to check that it
// raises the events the manager listens for and in the right order. The exact list also shows that
// 7.5 s holds a single cycle.
TEST_F(PeekerTest, ThePartnersAuthoredCycleWarnsLooksAndLooksDownThenTheAngerOpensThePopup) {
    engine::testing::ExpectError noScreen("no screen of kind SecondChanceRetryPopup");
    std::vector<std::string> heard;
    partner->GetComponent<Utilities::AnimEventTriggerDetector>()->AnimEventOccured.Add(
        [&](const std::string& e) { heard.push_back(e); });
    partner->GetComponent<engine::Animator>()->set_enabled(true);
    tw.StepSeconds(7.5);
    EXPECT_EQ(heard, (std::vector<std::string>{"LookingUp", "LookUp", "LookDown"}));
    EXPECT_EQ(RedAlpha(), 0.f);
    // Seen twice.
    Look("LookUp");
    // The first press is a catch and so is the second, after the lift between them. The Failed
    // event then comes from the clip itself, not from the test, and opens the popup.
    Press();
    Release();
    Press();
    ASSERT_TRUE(game->finished());
    tw.StepSeconds(2.0);
    EXPECT_EQ(heard.back(), "Failed");
    EXPECT_EQ(popups, 1);
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
