// HouseRobbery's rules on its authored template: the two rooms, the steals and the HUD, decoys
// and scenery taps, the win, and levels too small or short of pictures.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/levels/level_ids.h"
#include "core/testing/game_core_scene.h"
#include "engine/anim/animator.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/haptics/haptics.h"
#include "engine/haptics/haptics_recorder.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/test_world.h"
#include "engine/tween/tween.h"
#include "minigames/houserobbery/house_robbery_collectible.h"
#include "minigames/houserobbery/house_robbery_collectible_collider.h"
#include "minigames/houserobbery/house_robbery_level_data.h"
#include "minigames/houserobbery/house_robbery_minigame_manager.h"
#include "minigames/houserobbery/houser_robbery_environment_collider.h"

namespace GameMechBehaviours::MiniGames::HouseRobbery {
namespace {

using engine::HapticKind;
constexpr const char* kTemplate = "templates/houserobbery/house_robbery.json";
constexpr const char* kLevel = "templates/houserobbery/level_ja.json";

// Parses the file anew on each call, so a caller can edit its copy without changing what the next
// test reads.
engine::Json Read(const std::string& path) {
    std::ifstream in(engine::Content::FilePath(path));
    return engine::Json::parse(in);
}

// Returns a reference into `doc`, so edits change the document itself and `doc` must outlive the
// reference. When no manager component is found, the edits land in the static value and the
// document stays as it was.
engine::Json& ManagerFields(engine::Json& doc) {
    for (auto& c : doc["template"]["components"])
        if (c["type"] == "HouseRobberyMinigameManager") return c["fields"];
    static engine::Json none;
    return none;
}

// The authored level keeping only the collectibles at `keep` (paths below its root).
std::string LevelWith(const std::string& name, const std::vector<std::string>& keep) {
    engine::Json doc = Read(kLevel);
    for (auto& c : doc["template"]["components"])
        if (c["type"] == "HouseRobberyLevelData") {
            // The list is rebuilt, not filtered, so the order of `keep` sets the indices and with
            // them the rooms: of three entries, the first falls in room one and the other two in
            // room two.
            c["fields"]["Collectibles"] = engine::Json::array();
            // An entry "Room1/TV" becomes "./Room1/TV#HouseRobberyCollectible", a path from the
            // level's root plus the component wanted there.
            for (const auto& k : keep)
                c["fields"]["Collectibles"].push_back("./" + k + "#HouseRobberyCollectible");
        }
    // The object's name follows the template's, which lets a test tell which level was loaded.
    doc["template"]["name"] = name;
    engine::Content::AddTemplate("test/" + name + ".json", doc);
    return "test/" + name + ".json";
}

// Registers the authored minigame with `edit` applied to its manager's fields. LevelWith uses the
// same "test/" paths, so a name must be unique across both helpers.
std::string MiniGameWith(const std::string& name, const std::function<void(engine::Json&)>& edit) {
    engine::Json doc = Read(kTemplate);
    edit(ManagerFields(doc));
    engine::Content::AddTemplate("test/" + name + ".json", doc);
    return "test/" + name + ".json";
}

// Plays the whole minigame on stepped time. Start creates and activates it, Tap, TapScenery and
// Steal stand for the player, and Step moves the clock. The tests then read the recorded haptics,
// the animator triggers and the time of the finish.
class HouseRobberyTest : public ::testing::Test {
protected:
    void SetUp() override { scene.Start(); }
    void Start(int levelIndex = 0, const std::string& minigame = kTemplate) {
        game = engine::Instantiate<HouseRobberyMinigameManager>(engine::TemplateRef{minigame});
        ASSERT_NE(game, nullptr);
        // Added before activation, so that no finish can go unrecorded.
        game->Finished.Add([this](bool ok, const FinishParameters&) {
            finishedAt = Now();
            finishedOk = ok;
        });
        game->ActivateMiniGame(levelIndex, false);
        ASSERT_NE(game->CurrentLevel(), nullptr);
        // Only the level's own collectibles are watched, not the decoys, so Triggered works for
        // the former alone.
        for (auto& c : game->CurrentLevel()->Collectibles) Watch(c.get());
    }
    // Through the camera's intro.
    void StartInRoomOne(int levelIndex = 0, const std::string& minigame = kTemplate) {
        Start(levelIndex, minigame);
        // Meant to outlast the intro; the started() check below catches a longer one.
        Step(1.8);
        ASSERT_TRUE(Item(0)->started()) << "the camera intro did not end";
        // Drops what the intro may have recorded, so a test counts haptics from zero.
        engine::Haptics::recorder().Clear();
    }
    static double Now() { return engine::Time::unscaledTime(); }
    void Step(double seconds) { tw.StepSeconds(seconds); }
    int N() const { return static_cast<int>(game->CurrentLevel()->Collectibles.size()); }
    HouseRobberyCollectible* Item(int i) const {
        return game->CurrentLevel()->Collectibles[static_cast<size_t>(i)].get();
    }
    // A finger down on the object, as its collider reports it.
    void Tap(HouseRobberyCollectible* c) { c->collider()->Collected.Raise(); }
    // Raises the event of the first scenery collider found, without going through OnPointerDown.
    void TapScenery() {
        auto all = game->GetComponentsInChildren<
            ::MiniGames::HideTheEvidence_Minigame::HideTheEvidence_Scripts::
                HouserRobberyEnvironmentCollider>();
        ASSERT_FALSE(all.empty());
        all.front()->OnEnvironmentClick.Raise();
    }
    // Steals item i and lets its animation end.
    void Steal(int i) {
        Tap(Item(i));
        // A steal animation takes about 0.6 seconds, so it has ended when this returns, and the
        // count or the room change it brings can be checked.
        Step(0.7);
    }
    // Counts the calls of one kind since the recorder was last cleared.
    int Haptics(HapticKind kind) const {
        int n = 0;
        for (const auto& c : engine::Haptics::recorder().calls())
            if (c.op == engine::HapticCall::Op::Haptic && c.kind == kind) ++n;
        return n;
    }
    // Records the names of the triggers set on the object's animator from now on; an object
    // without an animator gets no entry.
    void Watch(HouseRobberyCollectible* c) {
        auto* animator = c->GetComponent<engine::Animator>();
        if (!animator) return;
        // Shared with the callback because `triggers` is destroyed before the world `tw`, so an
        // animator may outlive the map's hold on the list.
        auto names = std::make_shared<std::vector<std::string>>();
        animator->callMade.Add([names](const engine::AnimatorCall& call) {
            if (call.kind == engine::AnimatorCall::Kind::SetTrigger) names->push_back(call.name);
        });
        triggers[c] = names;
    }
    // `c` must have been watched and have an animator, as the map holds no list for others.
    int Triggered(HouseRobberyCollectible* c, const std::string& name) {
        int n = 0;
        for (const auto& t : *triggers[c]) n += t == name;
        return n;
    }
    engine::Animator* Animator(const std::string& path) {
        auto* t = game->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<engine::Animator>() : nullptr;
    }

    // Members are built in this order and destroyed in reverse, so the world exists before the
    // scene and outlasts it.
    engine::testing::TestWorld tw;
    core::testing::GameCoreScene scene{core::testing::GameCoreScene::RecordsFor({LevelIDs::Ga})};
    HouseRobberyMinigameManager* game = nullptr;
    std::map<HouseRobberyCollectible*, std::shared_ptr<std::vector<std::string>>> triggers;
    // Negative until the minigame finishes, which is how the tests check that it has not ended
    // yet.
    double finishedAt = -1;
    bool finishedOk = false;
};

// No time is stepped here, so this is the state straight after activation: of four pictures, 0 and
// 1 are shown and 2 and 3 are hidden.
TEST_F(HouseRobberyTest, TheAuthoredLevelHasTwoRoomsOfThingsDecoysScenerAndPictures) {
    Start();
    EXPECT_FALSE(game->HideRestartButton());
    EXPECT_FALSE(game->HasFailScreen());
    ASSERT_GE(N(), 4);
    EXPECT_GE(game->Images().size(), static_cast<size_t>(N()));
    EXPECT_GE(game->Decoys().size(), 2u);
    for (auto& d : game->Decoys()) EXPECT_FALSE(d->_trueCollectible);
    for (int i = 0; i < N(); ++i) {
        EXPECT_TRUE(Item(i)->_trueCollectible) << i;
        EXPECT_NE(Item(i)->collider(), nullptr) << i;
        EXPECT_EQ(Item(i)->image(), game->Images()[static_cast<size_t>(i)].get()) << i;
        EXPECT_EQ(game->Images()[static_cast<size_t>(i)]->gameObject()->activeSelf(), i < N() / 2)
            << i;
    }
}

// With two levels, index 3 wraps to 3 % 2 = 1, the second one.
TEST_F(HouseRobberyTest, AnIndexPastTheLevelsWraps) {
    const std::string second = LevelWith("second_level", {"Room1/TV", "Room2/Safe"});
    Start(3, MiniGameWith("two_levels", [&](engine::Json& f) { f["_levels"] = {kLevel, second}; }));
    // rfind with position 0 tests for a prefix, so a suffix added to the instance's name does no
    // harm.
    EXPECT_EQ(game->CurrentLevel()->gameObject()->name().rfind("second_level", 0), 0u);
    EXPECT_EQ(N(), 2);
}

TEST_F(HouseRobberyTest, RoomOneThenRoomTwoThenTheWin) {
    Start();
    // Before the camera is set, nothing can be taken.
    Tap(Item(0));
    EXPECT_FALSE(Item(0)->collected());
    Step(1.8);
    engine::Haptics::recorder().Clear();
    ASSERT_TRUE(Item(0)->started());
    ASSERT_FALSE(Item(2)->started());
    EXPECT_EQ(Triggered(Item(0), "Enter"), 1) << "room one did not shake at the start";

    Tap(Item(0));
    EXPECT_TRUE(Item(0)->collected());
    EXPECT_EQ(Triggered(Item(0), "Stole"), 1);
    EXPECT_EQ(Haptics(HapticKind::MediumImpact), 1);
    // Still short of the 0.6 second animation: the picture must be lit before the steal is over.
    Step(0.55);
    EXPECT_EQ(game->Images()[0]->color(), engine::Color::White());
    Tap(Item(0));  // taken already
    EXPECT_EQ(Triggered(Item(0), "Stole"), 1);
    // Now 0.75 seconds after the tap, past the end of the animation.
    Step(0.2);
    EXPECT_EQ(game->collectedCount(), 1);

    // Room two waits for the camera's "CameraNewRoom".
    Tap(Item(2));
    EXPECT_FALSE(Item(2)->collected());
    Steal(1);
    EXPECT_EQ(game->collectedCount(), 2);
    // With the 0.7 seconds inside Steal this is about 0.2 past the end of the animation, beyond
    // kSwapDelay. The pictures change now, while the camera is still on its way.
    Step(0.1);
    EXPECT_FALSE(game->Images()[0]->gameObject()->activeSelf());
    EXPECT_TRUE(game->Images()[2]->gameObject()->activeSelf());
    Tap(Item(2));
    EXPECT_FALSE(Item(2)->collected()) << "room two took a tap before the camera got there";
    Step(1.5);
    ASSERT_TRUE(Item(2)->started());
    EXPECT_EQ(Triggered(Item(3), "Enter"), 1);
    Steal(2);
    EXPECT_LT(finishedAt, 0);
    Tap(Item(3));
    // No time passes between the tap and this reading, so it serves as the start for the timing
    // check below.
    const double lastTap = Now();
    Step(0.7);
    EXPECT_TRUE(game->finished());
    EXPECT_LT(finishedAt, 0);
    // Makes 1.7 seconds since the last tap, just over the 1.6 at which the finish is due.
    Step(1.0);
    EXPECT_TRUE(finishedOk);
    // 0.6 seconds of animation plus a 1 second delay, with 0.05 allowed for the size of the steps.
    EXPECT_NEAR(finishedAt - lastTap, 0.6 + HouseRobberyMinigameManager::kWinFinishDelay, 0.05);
}

TEST_F(HouseRobberyTest, WithAnOddCountTheFirstRoomHoldsTheSmallerHalf) {
    const std::string three = LevelWith("three", {"Room1/TV", "Room2/Painting", "Room2/Safe"});
    StartInRoomOne(0, MiniGameWith("odd", [&](engine::Json& f) { f["_levels"] = {three}; }));
    ASSERT_EQ(N(), 3);
    EXPECT_FALSE(Item(1)->started());
    Steal(0);  // 3 / 2 = 1: the room changes at once
    Step(1.6);
    ASSERT_TRUE(Item(1)->started());
    ASSERT_TRUE(Item(2)->started());
    Steal(1);
    EXPECT_FALSE(game->finished());
    Steal(2);
    EXPECT_TRUE(game->finished());
}

TEST_F(HouseRobberyTest, ASceneryTapShakesWhatIsStillInPlaceInBothRooms) {
    StartInRoomOne();
    Steal(0);
    // Objects also get "Enter" when their room starts, so the test compares with these counts
    // rather than with zero.
    std::vector<int> before;
    for (int i = 0; i < N(); ++i) before.push_back(Triggered(Item(i), "Enter"));
    TapScenery();
    EXPECT_EQ(Haptics(HapticKind::Failure), 1);
    EXPECT_EQ(Triggered(Item(1), "Enter"), before[1]) << "the shake did not wait";
    // Twice kShakeDelay, so the waiting shakes have gone out.
    Step(0.1);
    EXPECT_EQ(Triggered(Item(0), "Enter"), before[0]) << "a taken object shook";
    // Starts at 1 because item 0 is taken; items 2 and 3 shake although room two has not started.
    for (int i = 1; i < N(); ++i) EXPECT_EQ(Triggered(Item(i), "Enter"), before[i] + 1) << i;
}

// The first shake still runs 0.37 seconds after the first tap and was already running at 0.12, so
// it lasts at least 0.25. A new one begun at the second tap would run to 0.62 or later; finding
// none at 0.57 shows that only the first was played.
TEST_F(HouseRobberyTest, ADecoyTappedMidShakeAnswersAgainWithoutANewShake) {
    StartInRoomOne();
    HouseRobberyCollectible* decoy = game->Decoys().front().get();
    int answers = 0;
    decoy->FalseCollected.Add([&answers](HouseRobberyCollectible*) { ++answers; });
    const float z = decoy->transform()->position().z;
    Tap(decoy);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(Haptics(HapticKind::Failure), 1);
    Step(0.12);
    EXPECT_TRUE(engine::Tween::IsTweening(decoy->gameObject()));
    Step(0.25);
    Tap(decoy);
    EXPECT_EQ(answers, 2);
    EXPECT_TRUE(engine::Tween::IsTweening(decoy->gameObject()));
    Step(0.2);
    EXPECT_FALSE(engine::Tween::IsTweening(decoy->gameObject()))
        << "the second tap started a shake of its own";
    // The shake must leave the decoy where it stood, or repeated taps would make it drift.
    EXPECT_NEAR(decoy->transform()->position().z, z, 1e-4f);
    // Decoys answer after the end too.
    for (int i = 0; i < 2; ++i) Steal(i);
    Step(1.6);
    for (int i = 2; i < N(); ++i) Steal(i);
    ASSERT_TRUE(game->finished());
    Tap(decoy);
    EXPECT_EQ(answers, 3);
}

// 1 / 2 = 0 leaves room one empty, so the only object belongs to room two and must start without a
// steal to open that room.
TEST_F(HouseRobberyTest, ALevelOfOneIsReportedAndItsObjectStartsWithTheCamera) {
    // Both expectations are set up before the level is registered and loaded, so they are in place
    // whenever the errors are reported.
    engine::testing::ExpectError content("a level needs two or more");
    engine::testing::ExpectError runtime("two or more are needed");
    const std::string one = LevelWith("one", {"Room2/Safe"});
    StartInRoomOne(0, MiniGameWith("single", [&](engine::Json& f) { f["_levels"] = {one}; }));
    ASSERT_EQ(N(), 1);
    EXPECT_TRUE(Item(0)->started());
    Steal(0);
    EXPECT_TRUE(game->finished());
}

// Items 2 and 3 have no picture here, so the steals of the whole second room run without one and
// must still lead to the win.
TEST_F(HouseRobberyTest, FewerPicturesThanObjectsIsReportedAndPlays) {
    engine::testing::ExpectError pictures("2 HUD pictures for 4 collectibles");
    StartInRoomOne(0, MiniGameWith("two_pictures", [](engine::Json& f) {
                       f["_images"] = {"./Canvas/Hud/Pic0#Image", "./Canvas/Hud/Pic1#Image"};
                   }));
    EXPECT_EQ(Item(3)->image(), nullptr);
    Steal(0);
    Steal(1);
    Step(1.6);
    Steal(2);
    Steal(3);
    EXPECT_TRUE(game->finished());
}

// Passing means that the delayed shakes ran out without touching destroyed objects; there is no
// other result to check.
TEST_F(HouseRobberyTest, PendingShakesSkipAMinigameThatIsGone) {
    StartInRoomOne();
    TapScenery();
    // No time has been stepped since the tap, so the shakes are still waiting at this point.
    engine::DestroyImmediate(game->gameObject());
    game = nullptr;
    // Well past kShakeDelay, when the shakes would have fired.
    Step(0.2);
    SUCCEED();
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames::HouseRobbery
