// StealthMaster's rules on its own template: the officers' patrol and radar, the thief's modes
// and hint, the key, the door, the coins and the outcome.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/levels/level_ids.h"
#include "core/testing/game_core_scene.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/haptics/haptics.h"
#include "engine/haptics/haptics_recorder.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"
#include "minigames/stealthmaster/stealth_coin_behaviour.h"
#include "minigames/stealthmaster/stealth_level_manager.h"
#include "minigames/stealthmaster/stealth_master_mini_game_manager.h"
#include "minigames/stealthmaster/stealth_player_behaviour.h"
#include "minigames/stealthmaster/stealth_player_thief_behaviour.h"
#include "minigames/stealthmaster/stealth_police_behaviour.h"
#include "minigames/stealthmaster/thief_clothes_controller.h"

namespace GameMechBehaviours::MiniGames {
namespace {

using engine::Vector3;
using StealthMaster::PlayerMode;

const char* kTemplate = "templates/stealthmaster/stealth_master.json";

// Builds the game from its template without the main scene. Tests call the thief's input and
// trigger handlers directly, then step the world and compare the recorded times, haptics and
// flags.
class StealthMasterTest : public ::testing::Test {
protected:
    void SetUp() override { scene.Start(); }
    // Instantiates and activates a manager, then caches the pointers the helpers use. Press,
    // Release, Busted and PutThiefInFrontOf need this to have run, and the pointers go stale once
    // the game object is destroyed.
    void Start(int levelIndex = 0) {
        game = engine::Instantiate<StealthMasterMiniGameManager>(engine::TemplateRef{kTemplate});
        ASSERT_NE(game, nullptr);
        // Listeners are added before activation so that no event is missed. The times start at -1,
        // so a value below zero means the event has not happened.
        game->Finished.Add([this](bool ok, const FinishParameters&) {
            finishedAt = Now();
            finishedOk = ok;
        });
        game->RewardedPopupOpening.Add([this] { popupAt = Now(); });
        game->ActivateMiniGame(levelIndex, false);
        level = game->currentLevel();
        ASSERT_NE(level, nullptr);
        thief = level->thiefMovementController();
        triggers = level->thiefBehaviour();
        ASSERT_TRUE(thief && triggers);
        tw.StepFrame();
    }
    static double Now() { return engine::Time::unscaledTime(); }
    void Step(double seconds) { tw.StepSeconds(seconds); }
    // The path is relative to the current level, not to the manager, and a missing object gives
    // null.
    engine::GameObject* Find(const std::string& path) {
        auto* t = level->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    StealthPoliceBehaviour* Police(const std::string& path) {
        auto* go = Find(path);
        return go ? go->GetComponent<StealthPoliceBehaviour>() : nullptr;
    }
    engine::Collider* ColliderOf(const std::string& path) {
        auto* go = Find(path);
        return go ? go->GetComponent<engine::Collider>() : nullptr;
    }
    // The thief placed where an officer's cone lies now, a metre and a half ahead of it.
    void PutThiefInFrontOf(StealthPoliceBehaviour* police, float distance = 1.5f) {
        auto* t = police->transform();
        Vector3 at = t->position() + t->forward() * distance;
        // Puts him back on the floor whatever height the officer's transform has.
        at.y = 0.f;
        thief->transform()->set_position(at);
    }
    bool Busted() const { return triggers->busted; }
    // Goes straight to the handler with no pointer involved, so the stick's own logic plays no
    // part in these tests.
    void Press() { thief->OnSelected({0, 0, 0}); }
    void Release() { thief->OnReleased(); }
    std::vector<std::string> Haptics() { return engine::Haptics::recorder().Lines(); }

    engine::testing::TestWorld tw;
    // Both records are needed, since the tests start level 0 and level 1. The world comes before
    // the scene and so outlives it.
    core::testing::GameCoreScene scene{
        core::testing::GameCoreScene::RecordsFor({LevelIDs::Ha, LevelIDs::Hb})};
    StealthMasterMiniGameManager* game = nullptr;
    StealthLevelManager* level = nullptr;
    StealthPlayerBehaviour* thief = nullptr;
    StealthPlayerThiefBehaviour* triggers = nullptr;
    double finishedAt = -1, popupAt = -1;
    bool finishedOk = false;
};

// --- Authored content ---

TEST_F(StealthMasterTest, EveryHouseHasAThiefAKeyADoorAndPatrollingOfficers) {
    // Runs once for each of the two houses; the size check below fails when a house is added, as a
    // reminder to extend this range.
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(index);
        Start(index);
        EXPECT_TRUE(level->gameObject()->activeSelf());
        EXPECT_EQ(game->levelsList().size(), 2u);
        for (auto& other : game->levelsList())
            if (other.get() != level) {
                EXPECT_FALSE(other->gameObject()->activeSelf());
            }
        ASSERT_NE(level->keyCollider(), nullptr);
        EXPECT_EQ(level->keyCollider()->gameObject()->layer(),
                  StealthPlayerThiefBehaviour::kKeyLayer);
        EXPECT_TRUE(level->keyCollider()->isTrigger());
        ASSERT_NE(Find("DoorTrigger"), nullptr);
        EXPECT_EQ(Find("DoorTrigger")->tag(), "Door");
        EXPECT_NE(level->exitPoint(), nullptr);
        ASSERT_FALSE(level->polices().empty());
        int patrolling = 0;
        for (auto& p : level->polices()) {
            ASSERT_TRUE(p);
            EXPECT_TRUE(p->radarCollider() && p->radarCollider()->isTrigger());
            EXPECT_TRUE(p->radar());
            // Two points are the least that make a patrol. An officer with a single point is valid
            // too and stands guard, so the test asks for one walker in the house, not for all to
            // walk.
            if (p->patrolPoints().size() >= 2) ++patrolling;
            // The body a statue bumps into.
            bool bumpable = false;
            for (auto* c : p->gameObject()->GetComponentsInChildren<engine::Collider>())
                if (c->gameObject()->layer() == StealthPlayerThiefBehaviour::kPoliceLayer)
                    bumpable = true;
            EXPECT_TRUE(bumpable);
        }
        EXPECT_GE(patrolling, 1);
        EXPECT_EQ(thief->Mode(), PlayerMode::Idle);
        EXPECT_FALSE(triggers->_haveKey);
        // The whole game has to go before the next round, or two managers and their thieves would
        // share the world.
        game->gameObject()->SetActive(false);
        engine::DestroyImmediate(game->gameObject());
    }
}

// --- The canvas and the static instance ---

TEST_F(StealthMasterTest, TheCanvasIsTheManagersOwnBeforeActivationAndAfterARestart) {
    auto* first = engine::Instantiate<StealthMasterMiniGameManager>(engine::TemplateRef{kTemplate});
    ASSERT_NE(first, nullptr);
    // Creating a manager does not publish it; the instance is set during activation.
    EXPECT_EQ(StealthMasterMiniGameManager::Instance(), nullptr);
    ASSERT_NE(first->MiniGameCanvas(), nullptr);
    EXPECT_TRUE(first->MiniGameCanvas()->transform()->IsChildOf(first->transform()));
    first->ActivateMiniGame(0, false);
    EXPECT_EQ(StealthMasterMiniGameManager::Instance(), first);

    // A restart builds a second manager; each keeps its own canvas, and the old one going
    // leaves no stale instance.
    auto* second =
        engine::Instantiate<StealthMasterMiniGameManager>(engine::TemplateRef{kTemplate});
    // The first manager is still alive at this point, so activating the second has to take the
    // instance over from it.
    second->ActivateMiniGame(0, true);
    EXPECT_EQ(StealthMasterMiniGameManager::Instance(), second);
    EXPECT_TRUE(second->MiniGameCanvas()->transform()->IsChildOf(second->transform()));
    EXPECT_NE(first->MiniGameCanvas(), second->MiniGameCanvas());
    // Destroying the older manager must leave the instance alone, because it compares itself with
    // the holder before clearing. Destroying the holder then leaves null.
    engine::DestroyImmediate(first->gameObject());
    EXPECT_EQ(StealthMasterMiniGameManager::Instance(), second);
    engine::DestroyImmediate(second->gameObject());
    EXPECT_EQ(StealthMasterMiniGameManager::Instance(), nullptr);
}

// --- The thief ---

TEST_F(StealthMasterTest, PressWalksAtFullSpeedAndReleaseMakesAStatueFacingTheCamera) {
    // Yaw 270 looks along -x and yaw 180 along -z, so the two angle checks stand for the walking
    // direction and the statue's pose.
    Start(0);
    engine::Haptics::recorder().Clear();
    Press();
    EXPECT_EQ(thief->Mode(), PlayerMode::Normal);
    EXPECT_FALSE(thief->body()->isKinematic());
    // A small push still walks at full speed, smoothed toward the stick's direction.
    thief->OnDragged({-0.1f, 0.f, 0.f});
    const Vector3 from = thief->transform()->position();
    Step(0.5);
    const Vector3 moved = thief->transform()->position() - from;
    // Two units in 0.5 s is a speed of 4 units a second. The tolerance of 0.25 leaves room for the
    // smoothing at the start, and a push of only 0.1 shows that the stick's length does not scale
    // the speed.
    EXPECT_NEAR(moved.x, -2.f, 0.25f);
    EXPECT_NEAR(moved.z, 0.f, 1e-3f);
    EXPECT_NEAR(thief->transform()->eulerAngles().y, 270.f, 1.f);

    Release();
    EXPECT_EQ(thief->Mode(), PlayerMode::Stone);
    EXPECT_TRUE(thief->body()->isKinematic());
    EXPECT_EQ(Haptics().back(), "Haptic(RigidImpact)");
    const Vector3 statue = thief->transform()->position();
    Step(0.5);
    // The statue must hold its place exactly: the walking speed may not carry over once the body
    // is kinematic.
    EXPECT_NEAR(glm::length(thief->transform()->position() - statue), 0.f, 1e-4f);
    EXPECT_NEAR(thief->transform()->eulerAngles().y, 180.f, 1.f);
}

TEST_F(StealthMasterTest, TheHintShowsTwoSecondsInAndSevenSecondsAfterAReleaseWithNoPressBetween) {
    Start(0);
    engine::GameObject* hint = game->tutorialAnimator();
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->activeSelf());
    Press();  // held through the start: the first hint comes anyway
    // The checks at 1.9 s and 2.1 s bracket the 2 s mark; the one frame stepped by Start fits in
    // that margin.
    Step(1.9);
    EXPECT_FALSE(hint->activeSelf());
    Step(0.2);
    EXPECT_TRUE(hint->activeSelf());

    // A press hides it; a release and a press within 7 s never bring it back.
    Press();
    EXPECT_FALSE(hint->activeSelf());
    Release();
    // Eight seconds pass after this release, more than the 7 s wait, so the hint would show if the
    // press in between did not stop the countdown.
    Step(5);
    Press();
    Step(3);
    EXPECT_FALSE(hint->activeSelf());
    // Released and left alone for 7 s: once.
    Release();
    // 6.9 s is just short of the wait and 6.9 + 0.15 = 7.05 s just past it.
    Step(6.9);
    EXPECT_FALSE(hint->activeSelf());
    Step(0.15);
    EXPECT_TRUE(hint->activeSelf());
    EXPECT_FALSE(thief->hintCountdownRunning());
}

// --- Seeing, statues and bumps ---

TEST_F(StealthMasterTest, AThiefInTheConeIsSeenWalkingOrStandingButNotAsAStatue) {
    // The bare game core has no second-chance screen to show.
    engine::testing::ExpectError noPopup("no screen of kind SecondChanceRetryPopup");
    // Must live until the end of the test, as the error is logged only when the popup is due.
    Start(0);
    StealthPoliceBehaviour* police = Police("Police");
    ASSERT_NE(police, nullptr);
    // He starts out Idle, which can be seen, and a release is what makes him a statue; hence the
    // press first.
    Press();
    Release();
    PutThiefInFrontOf(police);
    Step(0.3);
    EXPECT_FALSE(Busted()) << "a statue is never seen";

    // Standing still, the stick untouched since the start.
    thief->transform()->set_position({-3, 0, -5});
    Step(0.1);
    // Set directly because a release would give Stone; Idle is the mode he has before the first
    // touch.
    thief->set_Mode(PlayerMode::Idle);
    engine::Haptics::recorder().Clear();
    const double at = Now();
    PutThiefInFrontOf(police);
    Step(0.1);
    ASSERT_TRUE(Busted());
    EXPECT_TRUE(police->busted());
    EXPECT_EQ(thief->Mode(), PlayerMode::Busted);
    EXPECT_TRUE(thief->inputDisabled);
    EXPECT_EQ(Haptics().back(), "Haptic(Failure)");
    EXPECT_FALSE(police->isRadarActive);
    // Seen: the popup comes 2.5 s later, and no finish.
    Step(2.3);
    EXPECT_LT(popupAt, 0);
    Step(0.3);
    EXPECT_NEAR(popupAt - at, 2.5, 0.05);
    EXPECT_LT(finishedAt, 0);
    // Busted, the door no longer counts.
    triggers->_haveKey = true;
    triggers->OnTriggerEnter(ColliderOf("DoorTrigger"));
    Step(2);
    EXPECT_LT(finishedAt, 0);
}

TEST_F(StealthMasterTest, AStatueTurnsAnOfficerBackOnceUntilItArrives) {
    Start(0);
    StealthPoliceBehaviour* police = Police("Police");
    engine::Collider* body = ColliderOf("Police/Body");
    ASSERT_TRUE(police && body);
    // Walking from point 0 toward point 1.
    Step(1.5);
    ASSERT_EQ(police->currentIndex(), 1);
    Press();
    Release();
    const Vector3 before = police->transform()->position();
    // The bump is reported by hand, so the result does not depend on the two bodies really
    // touching.
    triggers->OnTriggerEnter(body);
    EXPECT_TRUE(police->hitSomewhere());
    EXPECT_EQ(police->currentIndex(), 0) << "turned back toward the point it came from";
    EXPECT_EQ(police->direction, -1);
    // A second bump on the way back changes nothing.
    triggers->OnTriggerEnter(body);
    EXPECT_EQ(police->currentIndex(), 0);
    EXPECT_EQ(police->direction, -1);
    // It walks back to point 0 and then may be turned again.
    auto* point0 = police->patrolPoints()[0].get();
    // Arriving at the point clears the flag; the frame limit keeps a failure from looping forever.
    for (int i = 0; i < 600 && police->hitSomewhere(); ++i) tw.StepFrame();
    EXPECT_FALSE(police->hitSomewhere());
    EXPECT_NEAR(glm::length(police->transform()->position() - point0->position()), 0.f, 1e-3f);
    EXPECT_NE(police->transform()->position(), before);
    // A walking thief bumping it does nothing.
    Press();
    triggers->OnTriggerEnter(body);
    EXPECT_FALSE(police->hitSomewhere());
}

TEST_F(StealthMasterTest, ThreePointsArePacedZeroOneTwoOneZeroOne) {
    Start(1);
    StealthPoliceBehaviour* pacer = Police("Pacer");
    ASSERT_NE(pacer, nullptr);
    // The first leg has begun by the time Start returns, so point 0 is entered by hand and the
    // current target is added after it.
    std::vector<int> order{0};
    int last = pacer->currentIndex();
    if (last != 0) order.push_back(last);
    for (int i = 0; i < 60 * 40 && order.size() < 6; ++i) {
        tw.StepFrame();
        if (pacer->currentIndex() != last) {
            last = pacer->currentIndex();
            order.push_back(last);
        }
    }
    // The direction reverses at both ends instead of wrapping, so 2 is followed by 1, and 0 by 1
    // again.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 1, 0, 1}));
}

// --- Key, door, coins, wearables ---

TEST_F(StealthMasterTest, TheDoorOpensOnlyWithTheKeyAndTheThiefWalksOutWhileTheOfficersStandBlind) {
    Start(0);
    engine::Collider* door = ColliderOf("DoorTrigger");
    ASSERT_NE(door, nullptr);
    // Any layer but 0 would do: the later check for 0 then proves that the win changed it, and the
    // check for 5 that a bump without the key did not.
    door->gameObject()->set_layer(5);
    Press();
    triggers->OnTriggerEnter(door);
    Step(2);
    EXPECT_LT(finishedAt, 0) << "no key, no way out";
    EXPECT_EQ(door->gameObject()->layer(), 5);

    engine::GameObject* key = level->keyCollider()->gameObject();
    triggers->OnTriggerEnter(level->keyCollider());
    EXPECT_TRUE(triggers->_haveKey);
    // The collider goes at once so the key cannot be taken twice, while the object stays a little
    // longer and is gone by 0.45 s.
    EXPECT_FALSE(level->keyCollider()->enabled());
    EXPECT_TRUE(triggers->backKey()->activeSelf());
    Step(0.45);
    EXPECT_FALSE(key->activeSelf());

    // Cleared here so that the first line recorded belongs to the door and not to the key.
    engine::Haptics::recorder().Clear();
    const double at = Now();
    triggers->OnTriggerEnter(door);
    EXPECT_TRUE(triggers->completed);
    EXPECT_EQ(door->gameObject()->layer(), 0);
    EXPECT_EQ(Haptics().front(), "Haptic(Success)");
    EXPECT_TRUE(thief->inputDisabled);
    StealthPoliceBehaviour* police = Police("Police");
    const Vector3 standing = police->transform()->position();
    EXPECT_FALSE(police->isRadarActive);
    EXPECT_FALSE(police->radarCollider()->enabled());

    // The stick moves him no more, and no cone sees him on his way out.
    Press();
    thief->OnDragged({1, 0, 0});
    // He is moved away from the door on purpose: he must still reach the exit, and the officer's
    // cone must not catch him after the win.
    PutThiefInFrontOf(police);
    // 1.4 s is before the 1.5 s finish delay, and 0.2 s more is past it.
    Step(1.4);
    EXPECT_LT(finishedAt, 0);
    Step(0.2);
    EXPECT_NEAR(finishedAt - at, 1.5, 0.05);
    EXPECT_TRUE(finishedOk);
    EXPECT_FALSE(Busted());
    // His walk to the exit goes on after the game has finished, so its end is checked 2.8 s after
    // the door.
    Step(1.2);
    EXPECT_NEAR(glm::length(thief->transform()->position() - level->exitPoint()->position()), 0.f,
                0.05f);
    EXPECT_NEAR(glm::length(police->transform()->position() - standing), 0.f, 1e-4f);
    EXPECT_FALSE(triggers->backKey()->activeSelf());
}

TEST_F(StealthMasterTest, CoinsOnlyVanishWithAHaptic) {
    Start(0);
    int scored = 0;
    game->Scored.Add([&](int, const FeedbackList&) { ++scored; });
    engine::Collider* coin = ColliderOf("Coins/Coin0");
    ASSERT_NE(coin, nullptr);
    ASSERT_NE(coin->gameObject()->GetComponent<StealthCoinBehaviour>(), nullptr);
    engine::Haptics::recorder().Clear();
    Press();
    triggers->OnTriggerEnter(coin);
    // Comparing the whole list shows that the coin gives exactly one haptic and the press before
    // it none.
    EXPECT_EQ(Haptics(), std::vector<std::string>{"Haptic(MediumImpact)"});
    EXPECT_FALSE(coin->enabled());
    Step(0.35);
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    EXPECT_EQ(scored, 0);
}

TEST_F(StealthMasterTest, AWearableDressesTheThief) {
    Start(1);
    engine::GameObject* cap = Find("Thief/Skin/Cap");
    engine::Collider* pickUp = ColliderOf("CapPickUp");
    ASSERT_TRUE(cap && pickUp);
    EXPECT_FALSE(cap->activeSelf());
    // Wearables are handled by this component, so the call goes there and not to the thief's
    // trigger behaviour.
    thief->GetComponent<ThiefClothesController>()->OnTriggerEnter(pickUp);
    EXPECT_TRUE(cap->activeSelf());
    EXPECT_FALSE(pickUp->enabled());
}

// --- Officers ---

TEST_F(StealthMasterTest, AnOfficerWithOnePointStandsAndWatches) {
    Start(1);
    StealthPoliceBehaviour* guard = Police("Guard");
    ASSERT_NE(guard, nullptr);
    ASSERT_EQ(guard->patrolPoints().size(), 1u);
    const Vector3 post = guard->transform()->position();
    const float yaw = guard->transform()->eulerAngles().y;
    // Six seconds is long enough for a pause, turn or step to show if a lone point were treated as
    // a patrol.
    Step(6);
    EXPECT_NEAR(glm::length(guard->transform()->position() - post), 0.f, 1e-4f);
    EXPECT_NEAR(guard->transform()->eulerAngles().y, yaw, 1e-3f);
    EXPECT_TRUE(guard->isRadarActive);
    Press();
    PutThiefInFrontOf(guard, 1.2f);
    Step(0.1);
    EXPECT_TRUE(Busted());
}

TEST_F(StealthMasterTest, AnAuthoredDirectionOrStartOutsideTheListIsLoggedAndMended) {
    struct Case {
        int direction, start;
        const char* error;
        int headingFor;  // the point of the first walk
    };
    // The heading follows from the mended values. In the second row direction 0 becomes +1 from
    // point 1, but there is no point 2, so he goes to 0. In the last row the start becomes 0 and
    // direction -1 would lead to -1, so he goes to 1.
    const Case cases[] = {
        {3, 0, "has direction 3, taken as +1", 1},
        {0, 1, "has direction 0, taken as +1", 0},
        {1, 2, "starts at point 2 of 2, taken as 0", 1},
        {-1, -1, "starts at point -1 of 2, taken as 0", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        game = engine::Instantiate<StealthMasterMiniGameManager>(engine::TemplateRef{kTemplate});
        auto* police = game->transform()
                           ->Find("Levels/HouseA/Police")
                           ->gameObject()
                           ->GetComponent<StealthPoliceBehaviour>();
        police->direction = c.direction;
        // As if authored so.
        engine::Json authored = {{"_currentIndex", c.start}};
        // Reading through Reflect reaches the start index, which is otherwise only readable here.
        // The JSON names no direction, so the one set above stays in force.
        engine::Fields fields(engine::Fields::Mode::Read, &authored, nullptr);
        police->Reflect(fields);
        // Has to exist before the activation, which is when the officer checks his values and
        // logs.
        engine::testing::ExpectError expected(c.error);
        game->ActivateMiniGame(0, false);
        EXPECT_EQ(police->currentIndex(), c.headingFor);
        engine::DestroyImmediate(game->gameObject());
    }
}

TEST_F(StealthMasterTest, AnOfficerWalkingIntoAStatueTurnsBack) {
    Start(0);
    StealthPoliceBehaviour* police = Police("Police");
    // On its way from point A (x 3.2) to point B (x 0.5).
    Press();
    Release();
    // Between the two points on his first leg, at x 1.8. Unlike the bump test above, nothing is
    // reported by hand, so the contact must come from the physics as he walks.
    thief->transform()->set_position({1.8f, 0.f, 0.4f});
    const Vector3 pointA = police->patrolPoints()[0]->position();
    bool turned = false;
    for (int i = 0; i < 60 * 6 && !turned; ++i) {
        tw.StepFrame();
        turned = police->hitSomewhere();
    }
    ASSERT_TRUE(turned) << "the officer walked through the statue";
    EXPECT_FALSE(Busted());
    // Heading for 0 means he is going back to point A instead of on to B.
    EXPECT_EQ(police->currentIndex(), 0);
    for (int i = 0; i < 60 * 6 && police->hitSomewhere(); ++i) tw.StepFrame();
    EXPECT_NEAR(glm::length(police->transform()->position() - pointA), 0.f, 1e-3f);
}

TEST_F(StealthMasterTest, ALevelEndBeforeThePopupLeavesNothingRunning) {
    Start(0);
    Press();
    PutThiefInFrontOf(Police("Police"));
    Step(0.1);
    ASSERT_TRUE(Busted());
    game->DeActivateMiniGame();
    // Longer than the 2.5 s popup delay, so a tween that survived the deactivation would have
    // fired by now.
    Step(3);
    EXPECT_LT(popupAt, 0);
}

// --- Turns ---

// House A's officer stands at point A facing along the wall (yaw 270); point B is moved so
// that its first walk needs a turn of `degrees`.
class StealthTurnTest : public StealthMasterTest {
protected:
    // Sets game and level but not thief or triggers, so the helpers that use those two must not be
    // called after it.
    StealthPoliceBehaviour* StartWithTurn(float degrees) {
        game = engine::Instantiate<StealthMasterMiniGameManager>(engine::TemplateRef{kTemplate});
        auto* a = game->transform()->Find("Levels/HouseA/PointA");
        auto* b = game->transform()->Find("Levels/HouseA/PointB");
        // For 5 degrees the yaw is 275, giving sin = -0.996 and cos = 0.087, so B lies about
        // (-2.69, 0, 0.24) from A. Zero degrees would give (-2.7, 0, 0), straight along the wall.
        const float r = (270.f + degrees) * engine::Mathf::Deg2Rad;
        b->set_position(a->position() + Vector3(std::sin(r), 0.f, std::cos(r)) * 2.7f);
        // Comes after the move, since the first leg and its turn are worked out during activation.
        game->ActivateMiniGame(0, false);
        level = game->currentLevel();
        return Police("Police");
    }
};

TEST_F(StealthTurnTest, FiveDegreesKeepsWatchingAndMoreIsABlindTurnAfterAPause) {
    {
        StealthPoliceBehaviour* police = StartWithTurn(5.f);
        // Exactly 5 degrees still counts as no turn, so there is no delay and the radar stays on
        // from the first frame.
        EXPECT_EQ(police->turningDelay(), 0.f);
        for (int i = 0; i < 45; ++i) {
            tw.StepFrame();
            ASSERT_TRUE(police->isRadarActive && police->radarCollider()->enabled() &&
                        police->radar()->enabled())
                << i;
        }
        engine::DestroyImmediate(game->gameObject());
    }
    StealthPoliceBehaviour* police = StartWithTurn(5.1f);
    // The pause varies between runs, so it is read from the officer and the times below are
    // measured from it.
    const float pause = police->turningDelay();
    EXPECT_GE(pause, 0.6f);
    EXPECT_LE(pause, 0.75f);
    // Watching through the pause, blind through the 0.5 s turn, watching again after it.
    std::vector<std::pair<double, bool>> seen;
    const double start = engine::Time::time();
    // At 60 frames a second this is 1.5 s, past the longest case of 0.75 + 0.5 = 1.25 s.
    for (int i = 0; i < 90; ++i) {
        tw.StepFrame();
        seen.push_back({engine::Time::time() - start, police->isRadarActive});
        // The flag, the trigger and the drawn radar have to switch in the same frame, so that what
        // the player sees matches what can catch him.
        EXPECT_EQ(police->isRadarActive, police->radarCollider()->enabled());
        EXPECT_EQ(police->isRadarActive, police->radar()->enabled());
    }
    for (const auto& entry : seen) {
        const double t = entry.first;
        const bool on = entry.second;
        // Frames within 0.02 s of a switch are not judged, as the change may fall on either side.
        // With a pause of 0.6 s the radar must be on up to 0.58, off from 0.62 to 1.08 and on
        // again after 1.12.
        if (t < pause - 0.02 || t > pause + 0.52) {
            EXPECT_TRUE(on) << t;
        } else if (t > pause + 0.02 && t < pause + 0.48) {
            EXPECT_FALSE(on) << t;
        }
    }
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
