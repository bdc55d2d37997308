/*
 * Plays the DodgeThief minigame from its templates in a test world, calling the touch event and
 * limb drags directly instead of going through screen input. The fixture activates a level,
 * records when the popup, success and finish events arrive, and offers helpers that wait for a
 * game state before acting. A typical run starts the level, taps once the listener is subscribed,
 * poses the limbs at each obstacle and waits for the end. Further tests check the animation events
 * in the level templates and the errors logged for incomplete content.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/rope/rope.h"
#include "engine/rope/rope_particle_attachment.h"
#include "engine/testing/content_edit.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/recording_animator.h"
#include "engine/testing/test_world.h"
#include "minigames/dodgethief/dodge_thief_body_laser_checker.h"
#include "minigames/dodgethief/dodge_thief_body_part_behaviour.h"
#include "minigames/dodgethief/dodge_thief_camera_behaviour.h"
#include "minigames/dodgethief/dodge_thief_land_trigger.h"
#include "minigames/dodgethief/dodge_thief_level_manager.h"
#include "minigames/dodgethief/dodge_thief_minigame_manager.h"
#include "minigames/dodgethief/dodge_thief_tap_input_listener.h"
#include "minigames/dodgethief/laser_obstacle_behaviour.h"
#include "minigames/dodgethief/thief_body_controller.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {
namespace {

using engine::testing::ReadContent;

using engine::testing::TriggerLog;

using engine::Json;

constexpr const char* kTemplate = "templates/dodgethief/dodge_thief.json";

// The authored minigame playing other level templates.
std::string MiniGameWithLevels(const std::vector<std::string>& levels) {
    // Works on its own copy of the authored document, so only the level list differs from what is
    // shipped.
    Json doc = ReadContent(kTemplate);
    for (auto& c : doc["template"]["components"])
        if (c["type"] == "DodgeThiefMinigameManager")
            c["fields"]["_levelPrefabs"] = levels.empty() ? Json::array() : Json(levels);
    // The path is the same on every call, so a test should build its minigame before asking for
    // another variant.
    engine::Content::AddTemplate("test/dodgethief.json", doc);
    return "test/dodgethief.json";
}

// Counts the triggers set on an animator, by name.

// Which gap of an obstacle (its "GapN" children) each limb is posed into.
constexpr int kGapOf[] = {2, 3, 0, 1};  // left arm, right arm, left leg, right leg

// Holds one running minigame with plain pointers to its level and thief. They are null until Start
// has run and belong to the world, not to the fixture.
class DodgeThiefTest : public ::testing::Test {
protected:
    // Has to come first in a test, since the other helpers use the pointers it fills. Its
    // assertions only leave this function; the test body itself goes on.
    void Start(int levelIndex, const std::string& minigame = kTemplate) {
        game = engine::Instantiate<DodgeThiefMinigameManager>(engine::TemplateRef{minigame});
        ASSERT_NE(game, nullptr);
        // The listeners go on before activation, so nothing raised during it is missed.
        game->Finished.Add([this](bool ok, const GameMechBehaviours::MiniGames::FinishParameters&) {
            finishedAt = Now();
            finishedOk = ok;
        });
        game->RewardedPopupOpening.Add([this] { popupAt = Now(); });
        game->ActivateMiniGame(levelIndex, false);
        // The level exists only once ActivateMiniGame has run, so it and its thief are fetched
        // after it.
        level = game->CurrentLevel();
        ASSERT_NE(level, nullptr);
        thief = level->_thiefBodyController.get();
        ASSERT_NE(thief, nullptr);
        level->OnSuccess.Add([this] { successAt = Now(); });
    }
    // Unscaled time, because the slow motion at an obstacle would stretch every timeout and
    // measured delay.
    static double Now() { return engine::Time::unscaledTime(); }
    // Tests the condition before each frame, so a state that already holds costs no time. The last
    // check catches a condition met by the final frame.
    bool StepUntil(const std::function<bool()>& done, double maxSeconds) {
        const double end = Now() + maxSeconds;
        while (Now() < end) {
            if (done()) return true;
            tw.StepFrame();
        }
        return done();
    }
    DodgeThiefBodyPartBehaviour* Limb(size_t i) { return thief->_bodyPartBehaviours[i].get(); }
    // Counts on four limbs, as kGapOf does; a thief with fewer would be read out of range.
    bool LimbsEnabled() {
        for (size_t i = 0; i < 4; ++i)
            if (!Limb(i)->Enabled) return false;
        return true;
    }
    // Waits for the vault to be shown, then taps the full-screen listener.
    void TapToGo() {
        // The level subscribes to OnTouch only when it is ready for the tap. Raising the event
        // earlier would reach nobody and the thief would never start.
        ASSERT_TRUE(StepUntil([this] { return game->InputListener()->OnTouch.HasListeners(); }, 4));
        game->InputListener()->OnTouch.Raise();
    }
    // Drags the limb so that its target lies on `world`, in one drag event.
    void DragTo(DodgeThiefBodyPartBehaviour* limb, const engine::Vector3& world) {
        engine::Transform* target = limb->_target.get();
        const engine::Vector3 local =
            target->parent()->InverseTransformPoint(world) - target->localPosition();
        // Turns the distance into pixels at 0.01 units each, so 0.3 units to the side become a
        // delta of 30. The handler is called directly, so no camera or handle position is
        // involved.
        engine::PointerEventData e;
        e.delta = limb->IsHorizontal ? engine::Vector2{local.x, local.y} / 0.01f
                                     : engine::Vector2{local.x, local.z} / 0.01f;
        limb->OnDrag(e);
    }
    // Not safe is the state in which a limb shows its warning. Limbs still safe from the last
    // obstacle keep this false.
    bool LimbsWarned() {
        for (size_t i = 0; i < 4; ++i)
            if (Limb(i)->IsSafe) return false;
        return true;
    }
    // Waits for the jump at the next obstacle and for every limb to show its warning, as a
    // player does, then poses every limb into its gap.
    void PoseThrough(const std::string& obstacle) {
        // Both conditions matter: a disabled limb is frozen, and a limb posed before its warning
        // would skip the change from unsafe to safe that a player sees.
        ASSERT_TRUE(StepUntil([this] { return LimbsEnabled() && LimbsWarned(); }, 12)) << obstacle;
        auto* o = level->transform()->Find("Obstacles/" + obstacle);
        ASSERT_NE(o, nullptr) << obstacle;
        for (size_t i = 0; i < 4; ++i) {
            auto* gap = o->Find("Gap" + std::to_string(kGapOf[i]));
            ASSERT_NE(gap, nullptr);
            engine::Vector3 at = gap->position();
            // The gap's volume reaches back along the run; its plane is where the marker is.
            at = o->Find("GapMark" + std::to_string(kGapOf[i]))->position();
            // Keeps the target in the plane its limb moves in. This goes by the thief's level type
            // while DragTo goes by the limb's IsHorizontal, so the two have to agree.
            if (thief->LevelType == LevelType::Horizontal)
                at.z = Limb(i)->_target->position().z;
            else
                at.y = Limb(i)->_target->position().y;
            DragTo(Limb(i), at);
        }
    }

    // Declared first so that the world exists before anything is instantiated in the fixture.
    engine::testing::TestWorld tw;
    DodgeThiefMinigameManager* game = nullptr;
    DodgeThiefLevelManager* level = nullptr;
    ThiefBodyController* thief = nullptr;
    // -1 means that the event has not happened, so the tests check for >= 0 or < 0. The times come
    // from Now().
    double finishedAt = -1, popupAt = -1, successAt = -1;
    bool finishedOk = false;
};

TEST_F(DodgeThiefTest, PosedThroughBothObstaclesTheThiefReachesTheVaultAndWins) {
    Start(0);
    ASSERT_EQ(level->LevelType, LevelType::Horizontal);
    TriggerLog rig, body;
    // The logs start before the tap, so the trigger counts at the end cover the whole run.
    rig.Watch(thief->_cameraAnimator.get());
    body.Watch(thief->Animator.get());
    TapToGo();
    for (const char* obstacle : {"ObstacleA", "ObstacleB"}) {
        PoseThrough(obstacle);
        // Every limb safe: the slow motion ends and the limbs freeze.
        ASSERT_TRUE(StepUntil([this] { return engine::Time::timeScale() == 1.f; }, 1)) << obstacle;
        // A safe limb must also be disabled, otherwise a later drag could pull it back into a
        // beam.
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_TRUE(Limb(i)->IsSafe) << obstacle << " limb " << i;
            EXPECT_FALSE(Limb(i)->Enabled);
        }
        // The counts are running totals, so at the second obstacle Move is already above zero and
        // IsJumped is what makes this wait for the landing. StepUntil stands on the left so that
        // the frames are stepped before Land is looked at.
        ASSERT_TRUE(StepUntil([&] { return rig.Count("Move") > 0 && !thief->IsJumped; }, 6) ||
                    body.Count("Land") > 0);
        EXPECT_FALSE(thief->IsCaught) << obstacle;
    }
    ASSERT_TRUE(StepUntil([this] { return successAt >= 0; }, 15));
    // Two obstacles give two jumps, two landings and two camera moves, while the vault gives a
    // single victory.
    EXPECT_EQ(body.Count("Land"), 2);
    EXPECT_EQ(body.Count("Victory"), 1);
    EXPECT_EQ(body.Count("Jump"), 2);
    EXPECT_EQ(rig.Count("Move"), 2);
    // The vault opened: the wheel spun about z, then the door swung about y.
    EXPECT_GT(level->_transform2->localEulerAngles().y, 59.f);
    // Both obstacles were counted and hidden, the vault made the count past them.
    EXPECT_FALSE(level->transform()->Find("Obstacles/ObstacleA")->gameObject()->activeSelf());
    EXPECT_FALSE(level->transform()->Find("Obstacles/ObstacleB")->gameObject()->activeSelf());
    EXPECT_EQ(thief->CameraBehaviour->_currentPassedLaserObstacleIndex, 2);
    ASSERT_TRUE(StepUntil([this] { return finishedAt >= 0; }, 3));
    EXPECT_TRUE(finishedOk);
    // The manager passes 0.8 to FinishMiniGame and the whole gap expected is 1.8 seconds, so a
    // change to kWinFinishDelay has to be matched here.
    EXPECT_NEAR(finishedAt - successAt, 1.8, 0.05);
    // The popup time was never set, so winning offered no second chance.
    EXPECT_LT(popupAt, 0);
}

TEST_F(DodgeThiefTest, TapsBeforeTheVaultIsShownAndSecondTapsDoNothing) {
    Start(0);
    auto* listener = game->InputListener();
    ASSERT_TRUE(listener->gameObject()->activeSelf());
    // One second is still before the vault has been shown, so the touch raised next finds no
    // subscriber and the speed stays zero.
    tw.StepSeconds(1.0);
    listener->OnTouch.Raise();
    EXPECT_EQ(thief->_moveSpeed, 0.f);
    TapToGo();
    EXPECT_FLOAT_EQ(thief->_moveSpeed, thief->MoveSpeed);
    // The first tap switches the catcher off and clears its subscribers, so a second press can
    // neither arrive nor restart the run.
    EXPECT_FALSE(listener->gameObject()->activeSelf());
    EXPECT_FALSE(listener->OnTouch.HasListeners());
    tw.StepSeconds(0.5);
    // The speed is set at the tap, but IsRunning follows later, hence the half second before the
    // distance is measured.
    EXPECT_TRUE(thief->IsRunning);
    const float z = thief->transform()->position().z;
    tw.StepSeconds(0.5);
    // 0.2 units in half a second means that the thief runs along z at about 0.4 units a second.
    EXPECT_NEAR(thief->transform()->position().z - z, 0.2f, 0.02f);
}

// Nobody poses the limbs, so the first obstacle catches the thief. Being caught must end the slow
// motion and the run, and must shut out any later landing.
TEST_F(DodgeThiefTest, ALimbLeftInABeamGetsTheThiefCaughtOnceAndHeStops) {
    Start(0);
    TriggerLog body;
    body.Watch(thief->Animator.get());
    TapToGo();
    ASSERT_TRUE(StepUntil([this] { return thief->IsCaught; }, 15));
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    EXPECT_FALSE(thief->IsRunning);
    const engine::Vector3 at = thief->transform()->position();
    // More limbs reach the beams, the landing volume is offered him: neither counts.
    for (auto* land : level->GetComponentsInChildren<DodgeThiefLandTrigger>())
        land->OnTriggerEnter(thief->GetComponent<engine::Collider>());
    tw.StepSeconds(0.5);
    // Compared exactly, since a caught thief must not drift at all, even after the landing
    // triggers were fired at him by hand.
    EXPECT_EQ(thief->transform()->position(), at);
    EXPECT_EQ(body.Count("Shocked"), 1);
    EXPECT_EQ(body.Count("Land"), 0);
    // The popup follows the catch with a delay, because the Shocked clip carries the ShowRewarded
    // event.
    ASSERT_TRUE(StepUntil([this] { return popupAt >= 0; }, 2));
    EXPECT_LT(finishedAt, 0);
}

TEST_F(DodgeThiefTest, AnObstacleEnteredMidJumpStartsNoSecondJump) {
    Start(0);
    TriggerLog body;
    body.Watch(thief->Animator.get());
    TapToGo();
    ASSERT_TRUE(StepUntil([this] { return thief->IsJumped; }, 8));
    auto obstacles = level->GetComponentsInChildren<LaserObstacleBehaviour>();
    ASSERT_EQ(obstacles.size(), 2u);
    // Fires the second obstacle's trigger by hand while the first jump is still in progress.
    // IsJumped has to block it, leaving the Jump count at 1.
    obstacles[1]->OnTriggerEnter(thief->GetComponent<engine::Collider>());
    tw.StepFrame();
    EXPECT_EQ(body.Count("Jump"), 1);
}

TEST_F(DodgeThiefTest, ALevelIndexBeyondTheLevelsWraps) {
    // 5 % 3 is 2, the only vertical entry, so a wrong wrap to 0 or 1 would give a horizontal level
    // and fail.
    Start(5, MiniGameWithLevels({"templates/dodgethief/level_horizontal.json",
                                 "templates/dodgethief/level_horizontal.json",
                                 "templates/dodgethief/level_vertical.json"}));
    EXPECT_EQ(level->LevelType, LevelType::Vertical);
}

TEST_F(DodgeThiefTest, TheVerticalThiefDropsOnTheRopeWithTheCameraAndWins) {
    Start(1);
    ASSERT_EQ(level->LevelType, LevelType::Vertical);
    auto* attach = level->_ropeParticleAttachment.get();
    ASSERT_NE(attach, nullptr);
    // The rope has to be tied to the thief's own attachment point, or its end would not follow him
    // down.
    EXPECT_EQ(attach->target(), thief->RopeAttach.get());
    TapToGo();
    // The window has turned open and the thief stands at the edge before the tap is taken.
    EXPECT_LT(level->_glassWindow->localEulerAngles().z, 275.f);
    // The window turns by -90 degrees, which reads back as 270 in the range 0 to 360, so the
    // limits are 5 degrees to either side.
    EXPECT_GT(level->_glassWindow->localEulerAngles().z, 265.f);
    // The tap does not start the drop at once, so the starting heights below are taken only when
    // he is moving.
    ASSERT_TRUE(StepUntil([this] { return thief->IsRunning; }, 3));
    engine::Rope* rope = attach->rope();
    const float y = thief->transform()->position().y;
    const float rigY = thief->CameraBehaviour->transform()->position().y;
    tw.StepSeconds(0.5);
    const float fell = y - thief->transform()->position().y;
    EXPECT_GT(fell, 0.15f);
    // The rig must come down exactly as far as the thief, or he would slide out of the picture.
    EXPECT_NEAR(rigY - thief->CameraBehaviour->transform()->position().y, fell, 1e-3f);
    // The last particle is the thief's end of the rope; it may trail his attachment point by less
    // than 0.05 units.
    const engine::Vector3 end = rope->Position(rope->ParticleCount() - 1);
    EXPECT_LT(glm::distance(end, thief->RopeAttach->position()), 0.05f);
    for (const char* grid : {"GridA", "GridB"}) {
        PoseThrough(grid);
        ASSERT_TRUE(StepUntil([this] { return engine::Time::timeScale() == 1.f; }, 1)) << grid;
        EXPECT_FALSE(thief->IsCaught);
    }
    ASSERT_TRUE(StepUntil([this] { return successAt >= 0; }, 15));
    EXPECT_FALSE(thief->IsCaught);
    // The passed grids went away behind him.
    EXPECT_FALSE(level->transform()->Find("Obstacles/GridA")->gameObject()->activeSelf());
    ASSERT_TRUE(StepUntil([this] { return finishedAt >= 0; }, 3));
    EXPECT_TRUE(finishedOk);
}

// A level's events must count one pass per obstacle and one at the vault, or the rig never
// raises OnFinish: a Horizontal level counts with the landing clip's OnVictory, a Vertical one
// counts its landings directly; both count the vault with the victory clip's OnVictory.
TEST(DodgeThiefContent, EveryLevelCountsOnePassPerObstacleAndOneAtTheVault) {
    engine::testing::TestWorld tw;
    for (const char* path : {"templates/dodgethief/level_horizontal.json",
                             "templates/dodgethief/level_vertical.json"}) {
        // The level is created without the minigame and never activated, so the counts come
        // straight from the authored content.
        auto* lvl = engine::Instantiate<DodgeThiefLevelManager>(engine::TemplateRef{path});
        ASSERT_NE(lvl, nullptr) << path;
        ASSERT_FALSE(lvl->_thiefBodyControllers.empty()) << path;
        auto* thief = lvl->_thiefBodyControllers[0].get();
        auto* animator = thief->GetComponent<engine::Animator>();
        auto controller = animator->runtimeAnimatorController();
        ASSERT_NE(controller, nullptr) << path;
        // Counts how often a state's clip calls the named function. A missing state or clip counts
        // as zero, which then fails the expectations below.
        auto countIn = [&](const std::string& state, const std::string& fn) {
            const auto* s = controller->FindState(state);
            const auto* clip = s ? controller->ResolveClip(s->clip) : nullptr;
            int n = 0;
            if (clip)
                for (auto& e : clip->events) n += e.functionName == fn;
            return n;
        };
        const int obstacles =
            static_cast<int>(thief->CameraBehaviour->_laserObstacleBehaviours.size());
        const int landings =
            static_cast<int>(lvl->GetComponentsInChildren<DodgeThiefLandTrigger>().size());
        EXPECT_EQ(landings, obstacles) << path;
        const bool vertical = lvl->LevelType == LevelType::Vertical;
        // With two obstacles, a horizontal level makes 2 * (1 + 0) + 1 = 3 passes and a vertical
        // one 2 * (0 + 1) + 1 = 3. An extra OnVictory in a vertical landing clip would make it 5.
        const int passes = landings * (countIn("Land", "OnVictory") + (vertical ? 1 : 0)) +
                           countIn("Victory", "OnVictory");
        EXPECT_EQ(passes, obstacles + 1) << path;
        // Each landing runs on, so the next obstacle can start a jump.
        EXPECT_EQ(countIn("Land", "Run"), 1) << path;
        // Without this event in the Jump clip the limbs would not be handed to the player, and a
        // second one would hand them over twice.
        EXPECT_EQ(countIn("Jump", "ActivateIKFromAnim"), 1) << path;
        EXPECT_EQ(countIn("Shocked", "ShowRewarded"), 1) << path;
        EXPECT_EQ(countIn("Run", "Running"), 1) << path;
        // Removed at once, so the first level is gone before the next one is created.
        tw.world().DestroyImmediate(lvl->gameObject());
    }
}

TEST(DodgeThiefFaults, ALevelWithoutAThiefIsLoggedAndNotPlayed) {
    engine::testing::TestWorld tw;
    Json doc = ReadContent("templates/dodgethief/level_horizontal.json");
    for (auto& c : doc["template"]["components"])
        if (c["type"] == "DodgeThiefLevelManager")
            c["fields"]["_thiefBodyControllers"] = Json::array();
    engine::Content::AddTemplate("test/dodgethief_nothief.json", doc);
    auto* game = engine::Instantiate<DodgeThiefMinigameManager>(
        engine::TemplateRef{MiniGameWithLevels({"test/dodgethief_nothief.json"})});
    ASSERT_NE(game, nullptr);
    {
        // Both messages have to be expected, one about the level and one about play. The inner
        // scope keeps the expectations alive for the three seconds in which the start would
        // normally happen.
        engine::testing::ExpectError none("the level has no thief");
        engine::testing::ExpectError unplayed("no thief to play");
        game->ActivateMiniGame(0, false);
        tw.StepSeconds(3);
    }
    // With no thief to start, the tap catcher must stay off.
    EXPECT_FALSE(game->InputListener()->gameObject()->activeSelf());
}

TEST(DodgeThiefFaults, AThiefWithoutLimbsIsLogged) {
    engine::testing::TestWorld tw;
    Json doc = ReadContent("templates/dodgethief/level_horizontal.json");
    // Walks the whole tree, because the thief may sit at any depth below the level's root. It is a
    // std::function so that the lambda can call itself.
    std::function<void(Json&)> strip = [&](Json& o) {
        if (o.contains("components"))
            for (auto& c : o["components"])
                if (c["type"] == "ThiefBodyController")
                    c["fields"]["_bodyPartBehaviours"] = Json::array();
        if (o.contains("children"))
            for (auto& k : o["children"]) strip(k);
    };
    strip(doc["template"]);
    engine::Content::AddTemplate("test/dodgethief_nolimbs.json", doc);
    auto* game = engine::Instantiate<DodgeThiefMinigameManager>(
        engine::TemplateRef{MiniGameWithLevels({"test/dodgethief_nolimbs.json"})});
    ASSERT_NE(game, nullptr);
    engine::testing::ExpectError expected("the thief has no limbs");
    game->ActivateMiniGame(0, false);
    tw.StepSeconds(1);
    // The level is still built and keeps its thief; the empty list shows that the edited template
    // was the one played.
    EXPECT_TRUE(game->CurrentLevel()->_thiefBodyController->_bodyPartBehaviours.empty());
}

TEST(DodgeThiefFaults, NoLevelTemplatesIsLoggedAndBuildsNothing) {
    engine::testing::TestWorld tw;
    auto* game =
        engine::Instantiate<DodgeThiefMinigameManager>(engine::TemplateRef{MiniGameWithLevels({})});
    ASSERT_NE(game, nullptr);
    engine::testing::ExpectError expected("no level templates");
    game->ActivateMiniGame(0, false);
    tw.StepSeconds(1);
    // Activation stops before creating a level, so callers of CurrentLevel have to expect null.
    EXPECT_EQ(game->CurrentLevel(), nullptr);
}

}  // namespace
}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
