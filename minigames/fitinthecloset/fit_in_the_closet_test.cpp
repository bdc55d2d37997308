/*
 * Plays the minigame in a simulated world and checks its rules from activation to the result.
 * Tests on the fixture load the real templates: Start activates a level and hooks its events,
 * WaitForPlay steps until the limbs can be dragged, and Fit drags a limb into its zone. The
 * remaining tests build a limb or a timer by hand, feed in broken templates, or inspect the level
 * content. Time moves only when a test steps the world, so delays are measured on the engine's
 * clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/testing/content_edit.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/recording_animator.h"
#include "engine/testing/test_world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "minigames/fitinthecloset/fit_in_the_closet_body_part_behaviour.h"
#include "minigames/fitinthecloset/fit_in_the_closet_fittable_part.h"
#include "minigames/fitinthecloset/fit_in_the_closet_level_manager.h"
#include "minigames/fitinthecloset/fit_in_the_closet_minigame_manager.h"
#include "minigames/fitinthecloset/fit_in_the_closet_playboy_behaviour.h"
#include "minigames/fitinthecloset/fit_in_the_closet_safety_checker.h"
#include "minigames/fitinthecloset/fit_in_the_closet_timer.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {
namespace {

using engine::testing::ReadContent;

using engine::testing::TriggerLog;

using engine::Json;

constexpr const char* kTemplate = "templates/fitinthecloset/fit_in_the_closet.json";
const char* const kLimbNames[] = {"Head", "LeftArm", "RightArm", "LeftLeg", "RightLeg"};

// Registers a copy of the minigame template whose level list is replaced by the given paths, and
// returns its path for Instantiate. The empty case is spelled out as Json::array() so that the
// field remains an array with no entries.
std::string MiniGameWithLevels(const std::vector<std::string>& levels) {
    Json doc = ReadContent(kTemplate);
    for (auto& c : doc["template"]["components"])
        if (c["type"] == "FitInTheClosetMinigameManager")
            c["fields"]["_levelPrefabs"] = levels.empty() ? Json::array() : Json(levels);
    engine::Content::AddTemplate("test/fitinthecloset.json", doc);
    return "test/fitinthecloset.json";
}

// Holds the world, the objects Start looks up and the moments at which the events arrived. The
// pointers are valid only after Start has succeeded, and they belong to the world, not to the
// fixture.
class FitInTheClosetTest : public ::testing::Test {
protected:
    void Start(int levelIndex, const std::string& minigame = kTemplate) {
        game = engine::Instantiate<FitInTheClosetMinigameManager>(engine::TemplateRef{minigame});
        ASSERT_NE(game, nullptr);
        // The listeners on the game are added before activation, so nothing raised during it can
        // be missed. The level exists only afterwards, which is why OnEnd is hooked further down.
        game->Finished.Add([this](bool ok, const GameMechBehaviours::MiniGames::FinishParameters&) {
            finishedAt = Now();
            finishedOk = ok;
        });
        game->RewardedPopupOpening.Add([this] { popupAt = Now(); });
        game->ActivateMiniGame(levelIndex, false);
        level = game->CurrentLevel();
        ASSERT_NE(level, nullptr);
        level->OnEnd.Add([this](bool ok) {
            endAt = Now();
            endOk = ok;
        });
        lover = level->PlayboyBehaviour.get();
        timer = game->Timer();
        ASSERT_TRUE(lover && timer);
        room.Watch(level->EnvironmentAnimator.get());
    }
    static double Now() { return engine::Time::unscaledTime(); }
    // Asks before each step, so a condition that already holds costs no frame, and asks once more
    // after the deadline so that the result of the last step still counts.
    bool StepUntil(const std::function<bool()>& done, double maxSeconds) {
        const double end = Now() + maxSeconds;
        while (Now() < end) {
            if (done()) return true;
            tw.StepFrame();
        }
        return done();
    }
    FitInTheClosetBodyPartBehaviour* Limb(size_t i) { return lover->Limbs()[i].get(); }
    // The limbs out and draggable, the clock running.
    void WaitForPlay() {
        // The limb list is empty until the body has been initialized, and the loop below would
        // pass on an empty list, so the count is checked first.
        ASSERT_EQ(lover->Limbs().size(), 5u);
        ASSERT_TRUE(StepUntil(
            [this] {
                for (auto& l : lover->Limbs())
                    if (!l->Enabled) return false;
                return timer->IsTimeTicking;
            },
            6));
    }
    // A missing zone fails the test but still returns the origin, so the caller can run on without
    // a null pointer.
    engine::Vector3 ZoneOf(const std::string& part) {
        auto* z = level->transform()->Find("Room/Closet/" + part + "Zone");
        EXPECT_NE(z, nullptr) << part;
        return z ? z->position() : engine::Vector3{0, 0, 0};
    }
    // Drags the limb so that its target lies on `world` (x and y), in one drag event.
    void DragTo(FitInTheClosetBodyPartBehaviour* limb, const engine::Vector3& world) {
        engine::Transform* target = limb->_target.get();
        engine::Vector3 w = world;
        // Keeping the target's own depth makes the drag a pure x and y move.
        w.z = target->position().z;
        const engine::Vector3 local =
            target->parent()->InverseTransformPoint(w) - target->localPosition();
        engine::PointerEventData e;
        // Inverts the limb's drag scale, in which x runs backwards at 0.01 units per unit of
        // delta. An offset of (-0.3, 0.2) therefore needs a delta of (30, 20), the same numbers as
        // in the unbounded case of the drag test below.
        e.delta = {local.x / -0.01f, local.y / 0.01f};
        limb->OnDrag(e);
    }
    // The zones see the new pose over the next physics steps.
    void Settle() { tw.StepFrames(10); }
    // The index picks both the limb and the zone name, so the order of Limbs() has to match
    // kLimbNames.
    void Fit(size_t i) {
        DragTo(Limb(i), ZoneOf(kLimbNames[i]));
        Settle();
    }

    engine::testing::TestWorld tw;
    FitInTheClosetMinigameManager* game = nullptr;
    FitInTheClosetLevelManager* level = nullptr;
    FitInTheCloset_PlayboyBehaviour* lover = nullptr;
    FitInTheClosetTimer* timer = nullptr;
    TriggerLog room;
    // A time of -1 means the event has not come; tests wait for a value of at least 0 or expect
    // one below 0.
    double finishedAt = -1, popupAt = -1, endAt = -1;
    bool finishedOk = false, endOk = false;
};

TEST_F(FitInTheClosetTest, EveryLimbInItsZoneHidesTheLoverAndWins) {
    Start(0);
    EXPECT_FALSE(lover->gameObject()->activeSelf());
    TriggerLog face;
    face.Watch(lover->Animator.get());
    WaitForPlay();
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_FALSE(Limb(i)->IsSafe) << kLimbNames[i];
        Fit(i);
        EXPECT_TRUE(Limb(i)->IsSafe) << kLimbNames[i];
        // Each limb that arrives triggers one smile, the last one included, so the count is one
        // ahead of the index.
        EXPECT_EQ(face.Count("Smile"), static_cast<int>(i) + 1);
    }
    // The fit stops the clock at once and the handles go.
    EXPECT_TRUE(level->IsFinished);
    EXPECT_FALSE(timer->IsTimeTicking);
    for (size_t i = 0; i < 5; ++i) EXPECT_FALSE(Limb(i)->Enabled);
    ASSERT_TRUE(StepUntil([this] { return endAt >= 0; }, 4));
    EXPECT_TRUE(endOk);
    EXPECT_EQ(room.Count("Success"), 1);
    // By the time the level reports its end, the lover must stand at the end position, within a
    // millimetre-sized tolerance of 0.001 units.
    EXPECT_LT(glm::distance(lover->transform()->position(), level->EndTransform->position()),
              1e-3f);
    ASSERT_TRUE(StepUntil([this] { return finishedAt >= 0; }, 3));
    EXPECT_TRUE(finishedOk);
    // The 1.3 s are the manager's kWinFinishDelay, counted from the level's OnEnd; the tolerance
    // leaves room for whole frames.
    EXPECT_NEAR(finishedAt - endAt, 1.3, 0.05);
    EXPECT_LT(popupAt, 0);
    EXPECT_EQ(room.Count("Fail"), 0);
}

TEST_F(FitInTheClosetTest, TheClockRunningOutLosesIntoTheSecondChance) {
    Start(0);
    WaitForPlay();
    // One limb in place must not save the player when the clock runs out.
    Fit(0);
    ASSERT_TRUE(StepUntil([this] { return !timer->IsTimeTicking; }, 12));
    EXPECT_TRUE(level->IsFinished);
    EXPECT_EQ(room.Count("Fail"), 1);
    for (size_t i = 0; i < 5; ++i) EXPECT_FALSE(Limb(i)->Enabled);
    ASSERT_TRUE(StepUntil([this] { return endAt >= 0; }, 3));
    EXPECT_FALSE(endOk);
    ASSERT_TRUE(StepUntil([this] { return popupAt >= 0; }, 2));
    // The popup follows the level's OnEnd by kFailPopupDelay, 0.7 s. Finished must still be unset
    // here, because the loss is held open for the second chance.
    EXPECT_NEAR(popupAt - endAt, 0.7, 0.05);
    EXPECT_LT(finishedAt, 0);
}

TEST_F(FitInTheClosetTest, AFitJustBeforeTheTimeOutStillWins) {
    Start(0);
    WaitForPlay();
    for (size_t i = 0; i < 4; ++i) Fit(i);
    // The margin is tight: the wait stops with between about 0.183 and 0.2 s left at 1/60 s a
    // frame, and the ten frames of Settle in the last Fit take about 0.167 s.
    ASSERT_TRUE(StepUntil([this] { return timer->_timeRemaining < 0.2f; }, 12));
    ASSERT_TRUE(timer->IsTimeTicking);
    Fit(4);
    // Three seconds run well past the moment the clock would have reached zero, so a late time-out
    // would show up as a Fail trigger.
    tw.StepSeconds(3);
    EXPECT_EQ(room.Count("Fail"), 0);
    EXPECT_EQ(room.Count("Success"), 1);
    EXPECT_TRUE(endOk);
    ASSERT_TRUE(StepUntil([this] { return finishedAt >= 0; }, 2));
    EXPECT_TRUE(finishedOk);
    EXPECT_LT(popupAt, 0);
}

TEST_F(FitInTheClosetTest, ALimbInAnotherPartsZoneStaysUnsafe) {
    Start(0);
    WaitForPlay();
    // The limb really rests in a zone here, so only the comparison of body parts can keep it
    // unsafe.
    DragTo(Limb(1), ZoneOf("RightArm"));  // the left arm where the right one goes
    Settle();
    EXPECT_FALSE(Limb(1)->IsSafe);
    DragTo(Limb(1), ZoneOf("LeftArm"));
    Settle();
    EXPECT_TRUE(Limb(1)->IsSafe);
    // Out of the zone again: back to the warning.
    DragTo(Limb(1), ZoneOf("LeftArm") + engine::Vector3{-0.5f, 0.f, 0.f});
    Settle();
    EXPECT_FALSE(Limb(1)->IsSafe);
}

TEST_F(FitInTheClosetTest, TheLabelCountsWholeSecondsAndTheTimeOutComesBelowZero) {
    Start(0);
    // The label texts and the bar limits below are worked out for a limit of 10 s, so a change in
    // the template should fail here first.
    ASSERT_EQ(timer->TimeLimit, 10.f);
    ASSERT_TRUE(StepUntil([this] { return timer->IsTimeTicking; }, 6));
    // Started in this frame's delayed call; the first tick comes next frame.
    auto* label = timer->_timerText.get();
    EXPECT_EQ(label->text(), "10");
    // The first tick writes the label before it subtracts the frame, so it still shows the full
    // 10, now with the "s" that StartTimer leaves out.
    tw.StepFrame();
    EXPECT_EQ(label->text(), "10s");
    int timesUp = 0;
    timer->OnTimesUp.Add([&] { ++timesUp; });
    ASSERT_TRUE(StepUntil([this] { return timer->_timeRemaining < 1.f; }, 11));
    // The frame that took the time below 1 had already written "1s", so one more is needed before
    // the label shows 0. The bar then stands just under 1 / 10 = 0.1 and is not yet empty.
    tw.StepFrame();
    EXPECT_EQ(label->text(), "0s");
    EXPECT_GT(timer->_countdownBar->fillAmount(), 0.f);
    EXPECT_LT(timer->_countdownBar->fillAmount(), 0.1f);
    ASSERT_TRUE(StepUntil([&] { return timesUp > 0; }, 2));
    EXPECT_LT(timer->_timeRemaining, 0.f);
    // The time was still at or above 0 before the last subtraction, so it can end at most one
    // frame of 1/60 s below; the extra 1e-4 covers float rounding.
    EXPECT_GT(timer->_timeRemaining, -1.f / 60.f - 1e-4f);
    EXPECT_FALSE(timer->IsTimeTicking);
    tw.StepSeconds(1);
    EXPECT_EQ(timesUp, 1);
}

TEST_F(FitInTheClosetTest, KnocksPlayTheParticleOnlyDuringPlay) {
    Start(0);
    auto* knock = level->KnockParticle.get();
    ASSERT_NE(knock, nullptr);
    game->PlayKnockParticle();
    EXPECT_FALSE(knock->isPlaying()) << "before the clock starts";
    WaitForPlay();
    game->PlayKnockParticle();
    EXPECT_TRUE(knock->isPlaying());
    tw.StepSeconds(0.1);
    // Playback time is noted 0.1 s in. A restart would set it back, so an equal value after the
    // next knock shows that the running effect was left alone.
    const float t = knock->time();
    game->PlayKnockParticle();
    EXPECT_FLOAT_EQ(knock->time(), t) << "a knock while it plays restarts it";
    // The effect has to finish by itself first, or the check after the result could see the
    // earlier knock still playing.
    ASSERT_TRUE(StepUntil([&] { return !knock->isPlaying(); }, 2));
    for (size_t i = 0; i < 5; ++i) Fit(i);
    ASSERT_TRUE(level->IsFinished);
    game->PlayKnockParticle();
    EXPECT_FALSE(knock->isPlaying()) << "after the result";
}

TEST_F(FitInTheClosetTest, ALevelIndexBeyondTheLevelsWraps) {
    // With two levels, index 3 wraps to 3 % 2 = 1.
    Start(3);
    // Level 1 has its head zone off to one side.
    EXPECT_LT(ZoneOf("Head").x, -0.1f);
}

TEST_F(FitInTheClosetTest, TheSecondLevelIsWonTheSameWay) {
    Start(1);
    WaitForPlay();
    for (size_t i = 0; i < 5; ++i) {
        Fit(i);
        EXPECT_TRUE(Limb(i)->IsSafe) << kLimbNames[i];
    }
    ASSERT_TRUE(StepUntil([this] { return finishedAt >= 0; }, 6));
    EXPECT_TRUE(finishedOk);
}

// A limb with two checkers, hand-built, its checkers fed by a zone of its own part and one of
// another part.
TEST(FitInTheClosetLimb, TwoCheckersMustBothRestInTheirZone) {
    engine::testing::TestWorld tw;
    auto* target = tw.Make("Target");
    auto* handle = tw.Make("Handle", target);
    tw.Make("Ball", handle)->AddComponent<engine::MeshRenderer>();
    auto* limb = handle->AddComponent<FitInTheClosetBodyPartBehaviour>();
    // The components are wired by hand here, and this has to be done before Initialize, which sets
    // up the checkers it finds in the list.
    limb->_target = engine::Ref<engine::Transform>(target->transform());
    FitInTheCloset_SafetyChecker* checkers[2];
    engine::Collider* own[2];
    for (int i = 0; i < 2; ++i) {
        checkers[i] = tw.MakeWith<FitInTheCloset_SafetyChecker>("Checker");
        checkers[i]->BodyPart = BodyPart::LeftLeg;
        limb->_safetyCheckers.emplace_back(checkers[i]);
        auto* zone = tw.Make("Zone");
        zone->AddComponent<FitInTheCloset_FittablePart>()->BodyPart = BodyPart::LeftLeg;
        own[i] = zone->AddComponent<engine::BoxCollider>();
    }
    auto* other = tw.Make("OtherZone");
    other->AddComponent<FitInTheCloset_FittablePart>()->BodyPart = BodyPart::RightLeg;
    engine::Collider* otherZone = other->AddComponent<engine::BoxCollider>();
    int reached = 0;
    limb->OnSafeReached.Add([&] { ++reached; });
    limb->Initialize();
    // Initialize marks the checkers as unsafe, and OnTriggerStay ignores contacts until that flag
    // is set.
    EXPECT_TRUE(checkers[0]->IsOnDeathZone);
    limb->SetActivation(true);
    // The limb gets a few frames to come out before Enabled is expected.
    tw.StepSeconds(0.1);
    ASSERT_TRUE(limb->Enabled);
    auto color = [&] {
        return handle->transform()
            ->Find("Ball")
            ->gameObject()
            ->GetComponent<engine::MeshRenderer>()
            ->material()
            .color;
    };

    checkers[0]->OnTriggerStay(otherZone);
    checkers[1]->OnTriggerStay(otherZone);
    EXPECT_FALSE(checkers[0]->IsSafeArea);
    // One safe checker of two leaves the limb unsafe and in its warning colour; only the second
    // completes it and raises OnSafeReached.
    checkers[0]->OnTriggerStay(own[0]);
    EXPECT_TRUE(checkers[0]->IsSafeArea);
    EXPECT_FALSE(limb->IsSafe);
    EXPECT_EQ(color(), limb->_warningColor);
    checkers[1]->OnTriggerStay(own[1]);
    EXPECT_TRUE(limb->IsSafe);
    EXPECT_EQ(reached, 1);
    EXPECT_EQ(color(), limb->_correctColor);
    // Staying raises nothing more; leaving with one turns the warning back on.
    checkers[1]->OnTriggerStay(own[1]);
    EXPECT_EQ(reached, 1);
    checkers[0]->OnTriggerExit(otherZone);
    EXPECT_TRUE(limb->IsSafe) << "another part's zone means nothing";
    // A single checker leaving its own zone is enough to undo the limb, although the other one
    // still rests.
    checkers[0]->OnTriggerExit(own[0]);
    EXPECT_FALSE(limb->IsSafe);
    EXPECT_EQ(color(), limb->_warningColor);
    EXPECT_TRUE(limb->_animator.get() == nullptr || limb->_animator->enabled());
}

TEST(FitInTheClosetLimb, DragsMoveLeftForRightAndKeepToTheirBounds) {
    // One drag per case, with the bounds to set and the position it should end at. Bounds are
    // soft: a drag past one is pulled back by the share t = 0.2. In the second case x goes to
    // -0.3, its bound is -0.2, and -0.3 + 0.2 x 0.1 = -0.28. In the third case y goes to 0.2 with
    // a bound of 0.1 and ends at 0.18.
    struct Case {
        float minZ, maxZ, minY, maxY;
        engine::Vector2 delta;
        engine::Vector3 expect;  // from (0, 0, 0.5), at 0.02 s a frame: t = 0.02 x 10
    } cases[] = {
        {0, 0, 0, 0, {30, 20}, {-0.3f, 0.2f, 0.5f}},          // both 0: unbounded
        {-0.2f, 0.2f, 0, 0, {30, 20}, {-0.28f, 0.2f, 0.5f}},  // x bounded by the z pair
        {0, 0, 0.f, 0.1f, {-30, 20}, {0.3f, 0.18f, 0.5f}},
    };
    for (const Case& c : cases) {
        // The frame length is fixed at 0.02 s because the pull towards the bounds depends on it;
        // at another length the expected numbers would not hold.
        engine::testing::TestWorld tw(0.02);
        auto* target = tw.Make("Target");
        target->transform()->set_localPosition({0, 0, 0.5f});
        auto* limb = tw.Make("Handle", target)->AddComponent<FitInTheClosetBodyPartBehaviour>();
        limb->_target = engine::Ref<engine::Transform>(target->transform());
        limb->_minZ = c.minZ;
        limb->_maxZ = c.maxZ;
        limb->_minY = c.minY;
        limb->_maxY = c.maxY;
        limb->Initialize();
        tw.StepFrame();
        engine::PointerEventData e;
        e.delta = c.delta;
        // This drag comes before activation and must leave the target where it is; the same event
        // is sent again once the limb is out.
        limb->OnDrag(e);
        EXPECT_EQ(target->transform()->localPosition(), engine::Vector3(0, 0, 0.5f)) << "hidden";
        limb->SetActivation(true);
        tw.StepSeconds(0.1);
        limb->OnDrag(e);
        const engine::Vector3 p = target->transform()->localPosition();
        EXPECT_NEAR(p.x, c.expect.x, 1e-5f);
        EXPECT_NEAR(p.y, c.expect.y, 1e-5f);
        EXPECT_NEAR(p.z, c.expect.z, 1e-5f);
    }
}

TEST(FitInTheClosetTimerAlone, ATimeLimitOfZeroEndsAtOnceWithoutDividing) {
    engine::testing::TestWorld tw;
    auto* go = tw.Make("Timer");
    auto* bar = tw.Make("Bar", go)->AddComponent<engine::Image>();
    auto* timer = go->AddComponent<FitInTheClosetTimer>();
    timer->_countdownBar = engine::Ref<engine::Image>(bar);
    timer->TimeLimit = 0;
    int timesUp = 0;
    timer->OnTimesUp.Add([&] { ++timesUp; });
    timer->StartTimer();
    // One frame is enough: the time starts at 0, and the first subtraction takes it below. The bar
    // is set from Share, which gives 0 for such a limit instead of the NaN of 0 / 0.
    tw.StepFrame();
    EXPECT_EQ(timesUp, 1);
    EXPECT_EQ(bar->fillAmount(), 0.f);
    EXPECT_FALSE(std::isnan(bar->fillAmount()));
}

TEST(FitInTheClosetFaults, NoLevelTemplatesAndALoverWithoutLimbsAreLogged) {
    engine::testing::TestWorld tw;
    {
        auto* game = engine::Instantiate<FitInTheClosetMinigameManager>(
            engine::TemplateRef{MiniGameWithLevels({})});
        ASSERT_NE(game, nullptr);
        // The expected error is scoped to this block, so it covers the empty level list and not
        // the second fault below.
        engine::testing::ExpectError expected("no level templates");
        game->ActivateMiniGame(0, false);
        tw.StepSeconds(1);
        EXPECT_EQ(game->CurrentLevel(), nullptr);
        tw.world().DestroyImmediate(game->gameObject());
    }
    Json doc = ReadContent("templates/fitinthecloset/level_na.json");
    // Every limb handle taken off the lover's body.
    std::function<void(Json&)> strip = [&](Json& o) {
        if (o.contains("children")) {
            auto& kids = o["children"];
            Json kept = Json::array();
            for (auto& k : kids)
                if (k.value("name", "") != "Handle") kept.push_back(k);
            kids = kept;
            for (auto& k : kids) strip(k);
        }
    };
    strip(doc["template"]);
    engine::Content::AddTemplate("test/fitinthecloset_nolimbs.json", doc);
    auto* game = engine::Instantiate<FitInTheClosetMinigameManager>(
        engine::TemplateRef{MiniGameWithLevels({"test/fitinthecloset_nolimbs.json"})});
    ASSERT_NE(game, nullptr);
    engine::testing::ExpectError expected("the body has no limbs");
    game->ActivateMiniGame(0, false);
    // Four seconds carry the game past its activation, so the body without limbs must also survive
    // the frames that follow and not just the logged error.
    tw.StepSeconds(4);
    EXPECT_EQ(game->CurrentLevel()->PlayboyBehaviour->Limbs().size(), 0u);
}

TEST(FitInTheClosetContent, BothLevelsHideAFiveLimbLoverWithAZonePerLimb) {
    engine::testing::TestWorld tw;
    auto* game = engine::Instantiate<FitInTheClosetMinigameManager>(engine::TemplateRef{kTemplate});
    ASSERT_NE(game, nullptr);
    EXPECT_GT(game->Timer()->TimeLimit, 0.f);
    EXPECT_TRUE(game->HasFailScreen());
    for (const char* path :
         {"templates/fitinthecloset/level_na.json", "templates/fitinthecloset/level_nb.json"}) {
        auto* lvl = engine::Instantiate<FitInTheClosetLevelManager>(engine::TemplateRef{path});
        ASSERT_NE(lvl, nullptr) << path;
        auto* body = lvl->PlayboyBehaviour.get();
        ASSERT_NE(body, nullptr) << path;
        // The lover must be stored switched off, since the limb handles come out when the body is
        // enabled.
        EXPECT_FALSE(body->gameObject()->activeSelf()) << path;
        auto limbs = body->GetComponentsInChildren<FitInTheClosetBodyPartBehaviour>(true);
        EXPECT_EQ(limbs.size(), 5u) << path;
        // Counts zones by body part, with the enum value as the index, so the five parts must have
        // the values 0 to 4.
        std::vector<int> zones(5, 0);
        for (auto* z : lvl->GetComponentsInChildren<FitInTheCloset_FittablePart>(true))
            ++zones[static_cast<size_t>(z->BodyPart)];
        for (auto* limb : limbs) {
            ASSERT_FALSE(limb->_safetyCheckers.empty()) << path;
            const BodyPart part = limb->_safetyCheckers[0]->BodyPart;
            // Checkers on one limb must agree on the part; otherwise they would need different
            // zones at once. Exactly one zone may carry that part, so each limb has a single goal.
            for (auto& c : limb->_safetyCheckers) EXPECT_EQ(c->BodyPart, part) << path;
            EXPECT_EQ(zones[static_cast<size_t>(part)], 1) << path;
        }
        EXPECT_TRUE(lvl->Camera && lvl->EnvironmentAnimator && lvl->HusbandAnimator &&
                    lvl->KnockParticle && lvl->EndTransform)
            << path;
        // The level is removed at once so that the next one is checked in a world without it.
        tw.world().DestroyImmediate(lvl->gameObject());
    }
}

}  // namespace
}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
