// RopeDrop's rules on its authored template: the intro, the swings and the release, the
// collision table, the end moves and the rope letting go.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <string>

#include "core/game/game_data_manager.h"
#include "core/levels/level_ids.h"
#include "core/testing/game_core_scene.h"
#include "engine/anim/animator.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/haptics/haptics.h"
#include "engine/haptics/haptics_recorder.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "engine/rope/rope.h"
#include "engine/rope/rope_particle_attachment.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"
#include "minigames/ropedrop/rope_drop_camera.h"
#include "minigames/ropedrop/rope_drop_character.h"
#include "minigames/ropedrop/rope_drop_collision.h"
#include "minigames/ropedrop/rope_drop_input.h"
#include "minigames/ropedrop/rope_drop_level_data.h"
#include "minigames/ropedrop/rope_drop_minigame_manager.h"
#include "minigames/ropedrop/rope_drop_rope_holders.h"

namespace GameMechBehaviours::MiniGames {
namespace {

using engine::HapticKind;
using engine::Vector3;
// The first document holds the manager, the second a level for it to instantiate; LevelWith works
// on copies of both.
constexpr const char* kTemplate = "templates/ropedrop/rope_drop.json";
constexpr const char* kLevel = "templates/ropedrop/level_ga.json";

// Runs the authored template in a stepped world. Input events are raised directly and hits are
// passed straight to the climber, so each test picks its moment without relying on fingers or
// physics contacts.
class RopeDropTest : public ::testing::Test {
protected:
    void SetUp() override { scene.Start(); }
    // Activates the game but leaves the opening running, so the climber is still locked on return.
    void Start(int levelIndex = 0, const std::string& minigame = kTemplate) {
        game = engine::Instantiate<RopeDropMinigameManager>(engine::TemplateRef{minigame});
        ASSERT_NE(game, nullptr);
        // Handlers go on before activation so that no event is missed, and each notes its time for
        // later comparison.
        game->Finished.Add([this](bool ok, const FinishParameters&) {
            finishedAt = Now();
            finishedOk = ok;
        });
        game->RewardedPopupOpening.Add([this] { popupAt = Now(); });
        game->ActivateMiniGame(levelIndex, false);
        character = game->Character();
        ASSERT_NE(character, nullptr);
        ASSERT_NE(game->RopeCamera(), nullptr);
    }
    // Through the camera's opening animation.
    void StartPlaying() {
        Start();
        // The opening ends somewhere between 1.3 s, when the intro test finds him locked, and 1.9
        // s, when it finds him free.
        Step(1.6);
        ASSERT_TRUE(character->_interactable) << "the intro did not end";
        // Haptic counts in the tests start from here.
        engine::Haptics::recorder().Clear();
    }
    // Takes the obstacles and pick-ups off the wall, for the swing alone.
    void ClearTheWall() { Find("Things")->SetActive(false); }
    static double Now() { return engine::Time::unscaledTime(); }
    void Step(double seconds) { tw.StepSeconds(seconds); }
    Vector3 At() const { return character->transform()->position(); }
    // Looks up a path from the level root and gives null when it does not exist.
    engine::GameObject* Find(const std::string& path) {
        auto* t = game->CurrentLevel()->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    RopeDropCollision* Thing(const std::string& path) {
        auto* go = Find(path);
        return go ? go->GetComponent<RopeDropCollision>() : nullptr;
    }
    // Goes through the same entry point as a physics contact, so the _interactable check and OnHit
    // both apply.
    void Touch(const std::string& path) {
        auto* go = Find(path);
        ASSERT_NE(go, nullptr) << path;
        character->OnTriggerEnter(go->GetComponent<engine::Collider>());
    }
    // Stands in for a finger by raising the event itself; before the climber is initialized he is
    // not listening.
    void Press() { game->InputManager()->Selected.Raise(); }
    void Release() { game->InputManager()->Released.Raise(); }
    // Counts recorded haptics of one kind since the recorder was last cleared and leaves out other
    // operations.
    int Haptics(HapticKind kind) const {
        int n = 0;
        for (const auto& c : engine::Haptics::recorder().calls())
            if (c.op == engine::HapticCall::Op::Haptic && c.kind == kind) ++n;
        return n;
    }
    int Puffed() const { return character->_puff->particleCount(); }
    engine::Rope* Rope() { return character->_rope->GetComponent<engine::Rope>(); }

    engine::testing::TestWorld tw;
    core::testing::GameCoreScene scene{core::testing::GameCoreScene::RecordsFor({LevelIDs::Ga})};
    RopeDropMinigameManager* game = nullptr;
    RopeDropCharacter* character = nullptr;
    // Negative means that the event has not happened, which is why tests compare these with 0.
    double finishedAt = -1, popupAt = -1;
    bool finishedOk = false;
};

TEST_F(RopeDropTest, TheAuthoredLevelHasEveryKindOfThingAndARopeHeldAtHandAndKnee) {
    Start();
    RopeDropLevelData* level = game->CurrentLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->Camera && level->CameraFollowTransform && level->RopeCamera);
    EXPECT_EQ(game->MiniGameCamera(), level->Camera.get());
    // The canvas has to be given the level's camera, not one from the manager's own template.
    EXPECT_EQ(game->MiniGameCanvas()->worldCamera(), level->Camera.get());
    EXPECT_TRUE(game->HasFailScreen());
    EXPECT_TRUE(game->HideRestartButton());
    EXPECT_TRUE(character->_animator && character->_animEventTriggerDetector && character->_puff &&
                character->_oldpants && character->_pants && character->_shirt &&
                character->RopeDropRopeHolders);
    std::set<CollisionTypes> kinds;
    for (auto* c : level->GetComponentsInChildren<RopeDropCollision>(true)) {
        kinds.insert(c->CollisionType);
        ASSERT_NE(c->GetComponent<engine::Collider>(), nullptr) << c->gameObject()->name();
        EXPECT_TRUE(c->GetComponent<engine::Collider>()->isTrigger());
        // Coins need both references for their sparkle, while deadly objects may have no animator.
        if (c->CollisionType == CollisionTypes::Coin) {
            EXPECT_TRUE(c->_animator && c->_particleSystem) << c->gameObject()->name();
        }
    }
    // The set drops duplicates, so 6 means that each of the six types handled by the collision
    // switches occurs in the level.
    EXPECT_EQ(kinds.size(), 6u);
    // The hand and the knee hold the rope from its direct children.
    engine::Transform* rope = character->_rope.get();
    ASSERT_NE(rope, nullptr);
    auto* holders = character->RopeDropRopeHolders.get();
    std::set<engine::Transform*> targets;
    for (auto* a : Rope()->Attachments()) {
        // DeactivateRope looks at direct children alone, so an attachment placed deeper would keep
        // holding on after the attempt ends.
        EXPECT_EQ(a->transform()->parent(), rope);
        targets.insert(a->target());
    }
    EXPECT_EQ(targets, (std::set<engine::Transform*>{holders->_hand.get(), holders->_knee.get()}));
    // The anchors sit where the holders put them, on the body.
    Step(0.1);
    // The hand is updated in physics steps while the body moves with its animation, hence the
    // looser tolerance than for the fixed local position below.
    EXPECT_LT(glm::distance(holders->_hand->position(), holders->_origHand->position()), 0.05f);
    EXPECT_LT(glm::distance(holders->_origHand->localPosition(), RopeDropRopeHolders::kHandAt),
              1e-5f);
}

TEST_F(RopeDropTest, BeforeTheIntroEndsPressesAndCollisionsDoNothing) {
    Start();
    // Together with the 0.3 s below this reaches 1.3 s, still inside the opening.
    Step(1.0);
    const Vector3 before = At();
    Press();
    Touch("Things/FlowerPot");
    // The trousers would hide themselves if OnHit ran, so their staying visible shows that the hit
    // was refused before that call.
    Touch("Things/Trousers");
    Step(0.3);
    EXPECT_EQ(At(), before);
    EXPECT_FALSE(character->_swinging);
    EXPECT_TRUE(Find("Things/Trousers")->activeSelf());
    EXPECT_LT(popupAt, 0);
    // At 1.9 s the opening is over, which proves that the earlier silence came from the lock and
    // not from a broken level.
    Step(0.6);
    EXPECT_TRUE(character->_interactable);
}

// Follows three swings under one press to check the drop, the return to the wall and the restart
// without new input.
TEST_F(RopeDropTest, HeldSwingsEachDropTwentyFiveAndEndInAPuffAndAHaptic) {
    StartPlaying();
    ClearTheWall();
    const Vector3 start = At();
    EXPECT_EQ(character->_swingZ, start.z - 15.f);
    Press();
    EXPECT_EQ(Haptics(HapticKind::HeavyImpact), 1);
    // Out for 10 units at 20 a second, then 0.5 s back to the wall 25 below.
    Step(0.3);
    // At 0.3 s he is 15 * 0.3 / 1.25 = 3.6 units out, past the 3 asked for.
    EXPECT_LT(At().z, start.z - 3.f);
    EXPECT_EQ(Puffed(), 0);
    // Brings the time to 1.01 s, just after the first landing at 1.0 s. The next push has begun by
    // then, so the height is checked to within half a unit.
    Step(0.71);
    EXPECT_NEAR(At().y, start.y - 25.f, 0.5f);
    EXPECT_GT(Puffed(), 0) << "no puff at the wall";
    EXPECT_EQ(Haptics(HapticKind::HeavyImpact), 2);
    EXPECT_TRUE(character->_swinging) << "the next swing did not start by itself";
    // Each further second adds one swing, so the expected drops are 50 and 75.
    for (int swing = 2; swing <= 3; ++swing) {
        Step(1.0);
        EXPECT_NEAR(At().y, start.y - 25.f * static_cast<float>(swing), 0.5f) << swing;
        EXPECT_NEAR(At().z, start.z, 0.5f) << swing;
    }
    // The press and three landings make 4.
    EXPECT_GE(Haptics(HapticKind::HeavyImpact), 4);
}

TEST_F(RopeDropTest, ATapReturnsInTheShareOfTheDepthAlreadyTravelled) {
    StartPlaying();
    ClearTheWall();
    const Vector3 start = At();
    Press();
    // A quarter second puts him about 3 units out and 5 down, well before the turn at 0.5 s.
    Step(0.25);
    const Vector3 out = At();
    ASSERT_LT(out.z, start.z - 1.f);
    Release();
    // Mirrors the formula in OnReleased with the measured depth: 3 units out gives 0.75 * 3 / 15 =
    // 0.15 s. The steps then stop 0.05 s before and 0.05 s after that moment.
    const double returnTime = 0.75 * (start.z - out.z) / 15.0;
    Step(returnTime - 0.05);
    EXPECT_LT(At().z, start.z - 0.05f) << "back too early";
    EXPECT_TRUE(character->_swinging);
    Step(0.1);
    // Exact equality holds because a finished tween sets its target value, and OnReleased relies
    // on it when it compares z with _startZ.
    EXPECT_EQ(At().z, start.z);
    // The height at the release became the target, so the return is purely sideways.
    EXPECT_NEAR(At().y, out.y, 1e-3f);
    EXPECT_FALSE(character->_swinging);
    EXPECT_EQ(Haptics(HapticKind::HeavyImpact), 2);
    // No new swing starts after a release.
    Step(1.0);
    EXPECT_NEAR(At().y, out.y, 1e-3f);
    // A release at rest, or a press during a swing, does nothing.
    Release();
    EXPECT_EQ(Haptics(HapticKind::HeavyImpact), 2);
}

// Covers the branch where he is still at the wall: no tween is made and he lands within the call
// itself.
TEST_F(RopeDropTest, AReleaseAtTheWallPuffsWithoutMoving) {
    StartPlaying();
    const Vector3 start = At();
    Press();
    Release();  // the swing has not moved him yet
    EXPECT_FALSE(character->_swinging);
    EXPECT_GT(Puffed(), 0);
    Step(1.0);
    // The push started by the press was cancelled, so a second later he has not moved.
    EXPECT_EQ(At(), start);
}

TEST_F(RopeDropTest, TheTutorialHandClosesAtTheFirstTurnBackNotAtThePress) {
    StartPlaying();
    int closes = 0;
    character->CloseTuto.Add([&closes] { ++closes; });
    Press();
    // Turn-backs come at 0.5 s and 1.5 s after the press. The checks at 0.2, 0.6 and 1.6 s
    // therefore see 0, 1 and 2.
    Step(0.2);
    EXPECT_EQ(closes, 0);
    Step(0.4);
    EXPECT_EQ(closes, 1);
    Step(1.0);
    EXPECT_EQ(closes, 2) << "every turn-back raises it; the manager listens to the first only";
}

TEST_F(RopeDropTest, ADeadlyObjectSinksTheClimberTenBelowItAndThePopupWaitsForHisFall) {
    // The scene under test has no such popup, so trying to open it logs this error, which is
    // expected here.
    engine::testing::ExpectError noPopup("no screen of kind SecondChanceRetryPopup");
    StartPlaying();
    engine::Animator* pot = Thing("Things/FlowerPot")->_animator.get();
    ASSERT_NE(pot, nullptr);
    bool potTipped = false;
    // Listens to the animator's calls, so the test sees the trigger itself and need not wait for a
    // pose.
    pot->callMade.Add([&potTipped](const engine::AnimatorCall& call) {
        if (call.kind == engine::AnimatorCall::Kind::SetTrigger && call.name == "Die")
            potTipped = true;
    });
    Press();
    // The hit comes in the middle of a push, so a tween that death failed to cancel would show in
    // his final position.
    Step(0.2);
    Touch("Things/FlowerPot");
    EXPECT_TRUE(potTipped);
    EXPECT_FALSE(character->_interactable);
    EXPECT_EQ(Haptics(HapticKind::Failure), 1);
    EXPECT_EQ(game->RopeCamera()->transform()->parent(), game->transform())
        << "the camera still follows the falling climber";
    // The rope lets go of him and hangs from its own transform.
    for (auto* a : Rope()->Attachments()) EXPECT_EQ(a->target(), character->_rope.get());
    // Just past the 0.5 s of sinking, and before the death clip reports its end.
    Step(0.55);
    const float potY = Find("Things/FlowerPot")->transform()->position().y;
    // Measured on the model, because the sink is worked out for the body and not for the root that
    // the tween moves.
    EXPECT_NEAR(character->_animator->transform()->position().y, potY - 10.f, 1e-3f);
    EXPECT_LT(popupAt, 0) << "the popup opened before the fall animation ended";
    Step(0.5);
    EXPECT_GT(popupAt, 0);
    // Death by itself does not finish the game; the result waits for the player's answer to the
    // popup.
    EXPECT_LT(finishedAt, 0);
    // Nothing counts after death: the coin stays, presses do nothing.
    Touch("Things/Coin1");
    EXPECT_FALSE(Find("Things/Coin1/Sparkle")->activeSelf());
    const Vector3 dead = At();
    Press();
    Step(0.5);
    EXPECT_EQ(At(), dead);
}

TEST_F(RopeDropTest, AnAwningKillsWithoutSinking) {
    engine::testing::ExpectError noPopup("no screen of kind SecondChanceRetryPopup");
    StartPlaying();
    Touch("Things/Awning");
    EXPECT_FALSE(character->_interactable);
    EXPECT_EQ(Haptics(HapticKind::Failure), 1);
    const Vector3 hit = At();
    // Long enough for a sink to have shown and for the death clip to open the popup.
    Step(1.2);
    EXPECT_EQ(At(), hit);
    EXPECT_GT(popupAt, 0);
}

TEST_F(RopeDropTest, ADeadlyObjectWithoutAnAnimatorStillKills) {
    engine::testing::ExpectError noPopup("no screen of kind SecondChanceRetryPopup");
    StartPlaying();
    // Guards the premise: if the cactus were given an animator, this test would no longer cover
    // the empty reference.
    ASSERT_FALSE(Thing("Things/Cactus")->_animator);
    Touch("Things/Cactus");
    EXPECT_FALSE(character->_interactable);
    // By now both the sinking and the death clip are over, so position and popup can be checked
    // together.
    Step(1.2);
    const float cactusY = Find("Things/Cactus")->transform()->position().y;
    EXPECT_NEAR(character->_animator->transform()->position().y, cactusY - 10.f, 1e-3f);
    EXPECT_GT(popupAt, 0);
}

TEST_F(RopeDropTest, ClothesDressTheClimberAndACoinOnlySparkles) {
    StartPlaying();
    Touch("Things/Trousers");
    EXPECT_FALSE(Find("Things/Trousers")->activeSelf());
    // Trousers replace the old pair, so one object goes off as the other comes on; the shirt is
    // simply added.
    EXPECT_FALSE(character->_oldpants->activeSelf());
    EXPECT_TRUE(character->_pants->activeSelf());
    EXPECT_EQ(Haptics(HapticKind::Success), 1);
    Step(0.25);
    EXPECT_FALSE(character->_shirt->activeSelf());
    Touch("Things/ShirtOnLine");
    EXPECT_TRUE(character->_shirt->activeSelf());
    // Picking up the shirt must not bring the old pair back.
    EXPECT_FALSE(character->_oldpants->activeSelf());
    Step(0.25);
    // The score is read just before the touch, so any change would come from the coin.
    const int score = Managers::GameDataManager::Score();
    Touch("Things/Coin0");
    EXPECT_TRUE(Find("Things/Coin0/Sparkle")->activeSelf());
    EXPECT_TRUE(character->_interactable);
    Step(0.5);
    EXPECT_EQ(Managers::GameDataManager::Score(), score);
    EXPECT_LT(popupAt, 0);
}

TEST_F(RopeDropTest, TheFinishLineWinsAfterTheEndMoves) {
    StartPlaying();
    Press();
    // He is off the wall when he wins, so the check that he stays put also proves that the running
    // push was cancelled.
    Step(0.2);
    Touch("Things/FinishLine");
    const double touched = Now();
    EXPECT_FALSE(character->_interactable);
    EXPECT_EQ(Haptics(HapticKind::Success), 1);
    EXPECT_EQ(game->RopeCamera()->transform()->parent(), game->transform());
    const Vector3 stopped = At();
    engine::Transform* model = character->_animator->transform();
    // Frame by frame: the model passes each end point in turn and comes to rest at the last.
    const Vector3 points[] = {{0, 200, 13}, {28, 210, 3}, {31, 210, 3}, {33.5f, 205, 10}};
    // Each point is passed in the middle of a run, so the closest approach is kept over all frames
    // instead of looking at the end alone.
    float nearest[4] = {1e9f, 1e9f, 1e9f, 1e9f};
    double reached[4] = {-1, -1, -1, -1};
    const double from = Now();
    for (int frame = 0; frame < 150; ++frame) {
        tw.StepFrames(1);
        for (int i = 0; i < 4; ++i) {
            const float d = glm::distance(model->localPosition(), points[i]);
            if (d < nearest[i]) nearest[i] = d;
            // Keeps the first arrival at each point, which lets the order of the legs be compared
            // below.
            if (d < 1e-3f && reached[i] < 0) reached[i] = Now() - from;
        }
    }
    for (int i = 0; i < 4; ++i) EXPECT_LT(nearest[i], 1e-3f) << i;
    for (int i = 1; i < 4; ++i) EXPECT_GT(reached[i], reached[i - 1]) << i;
    // The four moves add up to about 1.84 s; the margin leaves room for each one ending on a whole
    // frame.
    EXPECT_NEAR(reached[3], 0.01 + 0.93333334 + 0.23333333 + 0.6666667, 0.1);
    // The end moves shift the model's local position, so the climber's root stays where he touched
    // the line.
    EXPECT_EQ(At(), stopped);
    // The camera's first child reached the win point.
    engine::Transform* pivot = game->RopeCamera()->transform()->GetChild(0);
    EXPECT_LT(glm::distance(pivot->position(), game->RopeCamera()->_cameraWinTransform->position()),
              1e-3f);
    // The result is reported 1.67 s after the touch, before the model's 1.84 s walk is over.
    EXPECT_NEAR(finishedAt - touched, RopeDropMinigameManager::kWinFinishDelay, 0.04);
    EXPECT_TRUE(finishedOk);
    EXPECT_LT(popupAt, 0);
}

// A level whose wall stands away from z 0, and one whose swing has no depth.
std::string LevelWith(const std::string& name, float characterZ, float swingZ) {
    // The shipped level is read and changed in memory, so everything but the two values under test
    // stays as authored.
    std::ifstream in(engine::Content::FilePath(kLevel));
    engine::Json doc = engine::Json::parse(in);
    for (auto& child : doc["template"]["children"]) {
        if (child["name"] != "Character") continue;
        // Index 2 is z, the distance that _startZ is taken from.
        child["transform"]["position"][2] = characterZ;
        for (auto& c : child["components"])
            if (c["type"] == "RopeDropCharacter") c["fields"]["_swingZ"] = swingZ;
    }
    engine::Content::AddTemplate("test/" + name + ".json", doc);
    std::ifstream mg(engine::Content::FilePath(kTemplate));
    engine::Json game = engine::Json::parse(mg);
    // The new level becomes the single entry in the list, so any index leads to it.
    for (auto& c : game["template"]["components"])
        if (c["type"] == "RopeDropMinigameManager")
            c["fields"]["_levels"] = {"test/" + name + ".json"};
    engine::Content::AddTemplate("test/" + name + "_game.json", game);
    return "test/" + name + "_game.json";
}

TEST_F(RopeDropTest, TheSwingDepthCountsFromWhereverTheWallStands) {
    Start(0, LevelWith("far_wall", 40.f, -15.f));
    Step(1.6);
    EXPECT_EQ(character->_startZ, 40.f);
    // Depth is added to the wall's own position: 40 + -15 = 25.
    EXPECT_EQ(character->_swingZ, 25.f);
    Press();
    // Shortly before the turn at 0.5 s he is at 40 - 15 * 0.45 / 1.25 = 34.6, between the limits
    // below.
    Step(0.45);
    EXPECT_LT(At().z, 35.f);
    EXPECT_GT(At().z, 25.f);
}

// With no depth his z stays at the wall for the whole push, so the release lands him at once and
// the return time is not calculated.
TEST_F(RopeDropTest, ASwingWithoutDepthReturnsAtOnceOnRelease) {
    Start(0, LevelWith("no_depth", -4.f, 0.f));
    Step(1.6);
    Press();
    Step(0.2);
    Release();
    EXPECT_FALSE(character->_swinging);
    // A division by the zero depth would have shown up here as a value that is not finite.
    EXPECT_TRUE(std::isfinite(At().y));
    const Vector3 stopped = At();
    Step(0.5);
    EXPECT_EQ(At(), stopped);
}

TEST_F(RopeDropTest, TheIndexWrapsOverTheLevelsAndTheLevelIsMadeOnce) {
    Start(3);
    RopeDropLevelData* first = game->CurrentLevel();
    ASSERT_NE(first, nullptr);
    // The level hangs under the manager, which is what makes the count of levels below meaningful.
    EXPECT_EQ(first->transform()->parent(), game->transform());
    EXPECT_EQ(game->GetComponentsInChildren<RopeDropLevelData>().size(), 1u);
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
