// MoneySlap on its authored template: the door blows and kicks, the fight's attack gates and
// health, the rewarded cheater variant, and the first death deciding. The animators are
// stopped; the tests send their events by hand.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/game/game_manager.h"
#include "core/game/rewarded_object_manager.h"
#include "core/testing/game_core_scene.h"
#include "core/testing/scripted_random.h"
#include "core/util/anim_event_trigger_detector.h"
#include "engine/anim/animator.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/pointer.h"
#include "engine/testing/recording_animator.h"
#include "engine/testing/test_world.h"
#include "engine/ui/image.h"
#include "minigames/moneyslap/characters_controller.h"
#include "minigames/moneyslap/health_bar.h"
#include "minigames/moneyslap/money_slap_minigame.h"

namespace GameMechBehaviours::MiniGames {
namespace {

using engine::Json;
using MoneySlap::CharactersController;

constexpr const char* kTemplate = "templates/moneyslap/money_slap.json";

// The authored template with `patch` applied to the controller's fields.
std::string PatchedController(const std::function<void(Json&)>& patch) {
    std::ifstream in(engine::Content::FilePath(kTemplate));
    Json doc = Json::parse(in);
    // A std::function, because the lambda has to call itself by name to reach nested children.
    std::function<void(Json&)> walk = [&](Json& o) {
        if (o.contains("components"))
            for (auto& c : o["components"])
                if (c["type"] == "CharactersController") patch(c["fields"]);
        if (o.contains("children"))
            for (auto& c : o["children"]) walk(c);
    };
    walk(doc["template"]);
    // Stored under a path of its own, so the other tests still load the authored template
    // unchanged.
    engine::Content::AddTemplate("test/money_slap.json", doc);
    return "test/money_slap.json";
}

// Instantiates the game with its animators disabled and a recorder on each. Tests drive the fight
// by sending animation events by hand, then read the recorded triggers, the health targets and the
// finish counters.
class MoneySlapTest : public ::testing::Test {
protected:
    // A game manager lets haptics play and keeps the rewarded items.
    void SetUp() override { scene.Start(); }

    // Item 0 leaves the item records untouched; another item is marked Selected after item 0 is
    // set to Unlock. This must precede activation, where the game picks its cheater.
    void Start(int item = 0, const std::string& path = kTemplate) {
        if (item != 0) {
            auto* items = GameManager::RewardedObjectManager();
            items->SetItemData(MiniGameTypes::SlapKing, 0, Managers::ItemStatus::Unlock);
            items->SetItemData(MiniGameTypes::SlapKing, item, Managers::ItemStatus::Selected);
        }
        game = engine::Instantiate<MoneySlapMinigame>(engine::TemplateRef{path});
        ASSERT_NE(game, nullptr);
        for (const char* part : {"Camera", "Door", "Cheated", "Woman", "Cheaters/Variant0/Cheater0",
                                 "Cheaters/Variant1/Cheater1", "Canvas/Bars"}) {
            auto* animator = At(part)->GetComponent<engine::Animator>();
            // A disabled animator sends no events by itself, so nothing happens between the events
            // a test sends. The recorder goes on before activation because the camera's Enter
            // trigger is fired during it.
            animator->set_enabled(false);
            calls[part] = std::make_unique<engine::testing::AnimatorRecorder>(animator);
        }
        game->Finished.Add([this](bool ok, const FinishParameters&) {
            ++finishes;
            finishedOk = ok;
        });
        game->RewardedPopupOpening.Add([this] { ++popups; });
        game->ActivateMiniGame(0, false);
        tw.StepFrame();
        fight = game->charController();
        ASSERT_NE(fight, nullptr);
    }
    engine::GameObject* At(const std::string& path) {
        engine::Transform* t = game->transform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : nullptr;
    }
    // Stands in for the part's clip reaching the named event.
    void Send(const std::string& part, const std::string& name) {
        At(part)->GetComponent<Utilities::AnimEventTriggerDetector>()->OnAnimEvent(name);
    }
    // Goes through the controller, so the event reaches whichever cheater variant is in play.
    void Cheater(const std::string& name) {
        fight->cheaterAnimEventTriggerDetector()->OnAnimEvent(name);
    }
    void Tap() { engine::testing::Tap(tw, {225.f, 400.f}); }
    std::vector<std::string> Triggers(const std::string& part) { return calls[part]->Triggers(); }
    int Count(const std::string& part, const std::string& trigger) {
        return calls[part]->Count(engine::AnimatorCall::Kind::SetTrigger, trigger);
    }
    // Turns the live cheater's object name back into the key its recorder is stored under.
    std::string CheaterPart() const {
        return fight->cheaterAnimator()->gameObject()->name() == "Cheater1"
                   ? "Cheaters/Variant1/Cheater1"
                   : "Cheaters/Variant0/Cheater0";
    }
    engine::Texture* DoorMap() {
        return At("Door/Leaf")
            ->GetComponent<engine::MeshRenderer>()
            ->material()
            .GetTexture("_MainTex");
    }
    // One blow of the player's on the door or the cheater: the tap, the hit, the recovery.
    void Blow(const char* hitEvent) {
        Tap();
        Send("Cheated", hitEvent);
        Send("Cheated", "CanAttack");
    }
    // Three blows bring the door to the point where the next tap kicks. The kick alone does not
    // start the fight: the door's and then the camera's event must follow.
    void OpenDoor() {
        Send("Camera", "Phase1Started");
        for (int i = 0; i < 3; ++i) Blow("HitDoor");
        Blow("KickDoor");
        Send("Door", "DoorOpened");
        Send("Camera", "Phase2Started");
    }
    // Reads the target rather than the shown value, so tests need not wait for the bar's slide.
    float CheatedHealth() const { return fight->cheatedHealthBar()->newHealth(); }
    float CheaterHealth() const { return fight->cheaterHealthBar()->newHealth(); }

    engine::testing::TestWorld tw;
    core::testing::GameCoreScene scene{core::testing::GameCoreScene::RecordsFor({LevelIDs::Sa})};
    MoneySlapMinigame* game = nullptr;
    CharactersController* fight = nullptr;
    std::map<std::string, std::unique_ptr<engine::testing::AnimatorRecorder>> calls;
    int finishes = 0;
    bool finishedOk = false;
    int popups = 0;
};

TEST_F(MoneySlapTest, TapsWaitForTheIntroAndThenForEachBlowsRecovery) {
    Start();
    EXPECT_EQ(Triggers("Camera"), std::vector<std::string>{"Enter"});
    Tap();
    EXPECT_TRUE(Triggers("Cheated").empty()) << "no door phase before the intro ends";
    Send("Camera", "Phase1Started");
    EXPECT_FALSE(At("Intro")->activeSelf());
    EXPECT_TRUE(At("Cheaters")->activeSelf());
    // The first tap starts the swing; the other two fall inside it and are dropped, not queued.
    Tap();
    Tap();
    Tap();
    EXPECT_EQ(Count("Cheated", "AttackDoor"), 1) << "taps during a swing are lost";
    Send("Cheated", "HitDoor");
    EXPECT_EQ(Triggers("Door"), std::vector<std::string>{"Break1"});
    EXPECT_EQ(DoorMap(), engine::Texture2D::Load("slap_door_1"));
    // The blow has landed, but the swing lasts until CanAttack, so this tap is lost too.
    Tap();
    EXPECT_EQ(Count("Cheated", "AttackDoor"), 1);
    Send("Cheated", "CanAttack");
    Tap();
    EXPECT_EQ(Count("Cheated", "AttackDoor"), 2);
}

TEST_F(MoneySlapTest, AfterThreeBlowsEveryTapKicksAndEachKickOpensTheDoorAgain) {
    Start();
    EXPECT_EQ(DoorMap(), engine::Texture2D::Load("slap_door_0"));
    Send("Camera", "Phase1Started");
    for (int i = 0; i < 3; ++i) Blow("HitDoor");
    EXPECT_EQ(Triggers("Door"), (std::vector<std::string>{"Break1", "Break2", "Break3"}));
    EXPECT_EQ(DoorMap(), engine::Texture2D::Load("slap_door_3"));
    // The door has not reported DoorOpened yet, so a second kick is still accepted and triggers
    // KickOpen again.
    Blow("KickDoor");
    Blow("KickDoor");
    EXPECT_EQ(Count("Cheated", "AttackDoor"), 3);
    EXPECT_EQ(Count("Cheated", "KickDoor"), 2);
    EXPECT_EQ(Count("Door", "KickOpen"), 2);
    // Three blows and two kicks: kicks count as hits as well.
    EXPECT_EQ(fight->doorHitCount(), 5);
    EXPECT_EQ(DoorMap(), engine::Texture2D::Load("slap_door_3")) << "kicks keep the last map";

    const engine::Vector3 point = At("Points/CheatedPoint")->transform()->position();
    // One event sets everybody moving: the player walks in, the cheater is caught, the woman runs
    // and the camera changes over.
    Send("Door", "DoorOpened");
    EXPECT_TRUE(calls["Cheated"]->WasTriggered("WalkInside"));
    EXPECT_TRUE(calls[CheaterPart()]->WasTriggered("Busted"));
    EXPECT_TRUE(calls["Woman"]->WasTriggered("Run"));
    EXPECT_TRUE(calls["Camera"]->WasTriggered("Transition"));
    // Brackets the length of the walk: still more than 0.1 away after 0.5 s, and on the point by
    // 0.9 s.
    tw.StepSeconds(0.5);
    EXPECT_GT(glm::length(At("Cheated")->transform()->position() - point), 0.1f);
    tw.StepSeconds(0.4);
    EXPECT_LT(glm::length(At("Cheated")->transform()->position() - point), 1e-4f);
}

TEST_F(MoneySlapTest, TheFifthAttackIsFinishHimAndItsKickWins) {
    Start();
    OpenDoor();
    EXPECT_TRUE(calls["Canvas/Bars"]->WasTriggered("Enter"));
    // The three hit triggers are summed, so the check holds whichever of them is picked.
    EXPECT_EQ(
        Count(CheaterPart(), "Hit1") + Count(CheaterPart(), "Hit2") + Count(CheaterPart(), "Hit3"),
        1)
        << "the cheater attacks as the fight begins";
    for (int i = 0; i < 4; ++i) Blow("HitGuy");
    // Each blow takes 20, so 100 - 4 * 20 = 20. A fifth would leave nothing, which is why the next
    // tap gives FinishHim instead of a hit.
    EXPECT_FLOAT_EQ(CheaterHealth(), 20.f);
    EXPECT_EQ(Count(CheaterPart(), "GotHit"), 4);
    const int hits = Count("Cheated", "Hit1") + Count("Cheated", "Hit2") + Count("Cheated", "Hit3");
    EXPECT_EQ(hits, 4);
    Tap();
    EXPECT_EQ(Count("Cheated", "FinishHim"), 1);
    // A recovery normally frees the next tap; after FinishHim it no longer does.
    Send("Cheated", "CanAttack");
    Tap();
    EXPECT_EQ(Count("Cheated", "FinishHim"), 1) << "no tap after the finishing move";
    Send("Cheated", "KickGuy");
    EXPECT_TRUE(fight->gameFinished());
    EXPECT_TRUE(calls[CheaterPart()]->WasTriggered("Die"));
    // Brackets the delay between the winning kick and the finish: none at 2.8 s, one by 2.9 s.
    tw.StepSeconds(2.8);
    EXPECT_EQ(finishes, 0);
    tw.StepSeconds(0.1);
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(finishedOk);
}

TEST_F(MoneySlapTest, TheCheaterStrikesAgainAtEachRecoveryAndTheSeventhBlowKills) {
    // This game scene has no second-chance screen; the opening is what counts.
    engine::testing::ExpectError noScreen("no screen of kind SecondChanceRetryPopup");
    Start();
    OpenDoor();
    for (int i = 0; i < 6; ++i) {
        Cheater("HitGuy");
        // The cheater's recovery starts his next attack with no tap involved.
        Cheater("CanAttack");
    }
    // Each punch takes 15, so 100 - 6 * 15 = 10, and the seventh brings the player to -5.
    EXPECT_FLOAT_EQ(CheatedHealth(), 10.f);
    EXPECT_EQ(Count("Cheated", "GotHit"), 6);
    // The opening attack plus one for each of the six recoveries.
    EXPECT_EQ(
        Count(CheaterPart(), "Hit1") + Count(CheaterPart(), "Hit2") + Count(CheaterPart(), "Hit3"),
        7);
    Cheater("HitGuy");
    EXPECT_TRUE(calls["Cheated"]->WasTriggered("Die"));
    Cheater("CanAttack");
    EXPECT_EQ(
        Count(CheaterPart(), "Hit1") + Count(CheaterPart(), "Hit2") + Count(CheaterPart(), "Hit3"),
        7)
        << "no attack on a dead player";
    // Time alone does not open the popup; the player's own Dead event does.
    tw.StepSeconds(1);
    EXPECT_EQ(popups, 0) << "the popup waits for the death animation";
    Send("Cheated", "Dead");
    EXPECT_EQ(popups, 1);
    tw.StepSeconds(4);
    // A loss reports no finish of its own after the popup opening, even 4 seconds later.
    EXPECT_EQ(finishes, 0);
}

TEST_F(MoneySlapTest, TheFirstDeathDecidesWhateverBlowIsStillInFlight) {
    Start();
    OpenDoor();
    // Leaves the player at 10, one punch from death, so a late punch would kill if it still
    // counted.
    for (int i = 0; i < 6; ++i) Cheater("HitGuy");
    for (int i = 0; i < 4; ++i) Blow("HitGuy");
    Tap();
    Send("Cheated", "KickGuy");
    ASSERT_TRUE(fight->gameFinished());
    // The cheater's punch was already on its way.
    Cheater("HitGuy");
    // Would be -5 had the punch been taken.
    EXPECT_FLOAT_EQ(CheatedHealth(), 10.f);
    EXPECT_FALSE(calls["Cheated"]->WasTriggered("Die"));
    // Well past the 2.9 s by which a win is reported, so a second finish or a popup would have
    // shown up.
    tw.StepSeconds(4);
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(finishedOk);
    EXPECT_EQ(popups, 0);
}

// The mirror of the test above: the cheater stands at 20, one kick from death, when the player
// dies first.
TEST_F(MoneySlapTest, APlayerBlowLandingAfterThePlayersDeathDoesNotWin) {
    Start();
    OpenDoor();
    for (int i = 0; i < 4; ++i) Blow("HitGuy");
    for (int i = 0; i < 7; ++i) Cheater("HitGuy");
    ASSERT_TRUE(fight->gameFinished());
    Send("Cheated", "KickGuy");
    // The late kick changes nothing: the health stays at 20 and no Die is triggered.
    EXPECT_FLOAT_EQ(CheaterHealth(), 20.f);
    EXPECT_FALSE(calls[CheaterPart()]->WasTriggered("Die"));
    tw.StepSeconds(4);
    EXPECT_EQ(finishes, 0);
}

TEST_F(MoneySlapTest, TheSelectedItemPicksTheCheaterItsDoubleAndThePortrait) {
    struct Case {
        int item;
        const char* cheater;
        const char* portrait;
    };
    // Item 0 has to come first: Start(0) does not reset the records, so after item 1 that item
    // would still be selected.
    for (const Case& c :
         {Case{0, "Cheater0", "slap_portrait_0"}, Case{1, "Cheater1", "slap_portrait_1"}}) {
        SCOPED_TRACE(c.item);
        Start(c.item);
        // The Cheaters parent is shown when the intro ends, and activeInHierarchy below depends on
        // it.
        Send("Camera", "Phase1Started");
        EXPECT_EQ(fight->cheaterAnimator()->gameObject()->name(), c.cheater);
        EXPECT_TRUE(fight->cheaterAnimator()->gameObject()->activeInHierarchy());
        const char* other =
            c.item == 0 ? "Cheaters/Variant1/Cheater1" : "Cheaters/Variant0/Cheater0";
        EXPECT_FALSE(At(other)->activeInHierarchy());
        // The double seen in the intro has to match the cheater found behind the door.
        EXPECT_EQ(At(c.item == 0 ? "Intro/Dummy0" : "Intro/Dummy1")->activeSelf(), true);
        EXPECT_EQ(At(c.item == 0 ? "Intro/Dummy1" : "Intro/Dummy0")->activeSelf(), false);
        EXPECT_EQ(fight->cheaterHealthBar()->headPortrait()->sprite()->name(), c.portrait);
        // Removes this round's game at once, so the next Start does not run beside it.
        engine::DestroyImmediate(game->gameObject());
        game = nullptr;
    }
}

TEST_F(MoneySlapTest, ShortAuthoredListsAreReportedAndThePlayGoesOn) {
    engine::testing::ExpectError noMap("MoneySlap: no door map");
    engine::testing::ExpectError noVariant("MoneySlap: item 1 has no cheater");
    Start(1, PatchedController([](Json& f) {
              // Two maps cover the untouched door and the first blow; the second and third blows
              // find none.
              f["_doorMaps"] = Json::array({"slap_door_0", "slap_door_1"});
              // Only the cheater at index 0 remains, so the selected item 1 falls back to him.
              f["_cheaterAnimators"].erase(1);
          }));
    EXPECT_EQ(fight->cheaterAnimator()->gameObject()->name(), "Cheater0");
    OpenDoor();
    // The last map that exists stays on the door through the later blows.
    EXPECT_EQ(DoorMap(), engine::Texture2D::Load("slap_door_1"));
    for (int i = 0; i < 4; ++i) Blow("HitGuy");
    Tap();
    Send("Cheated", "KickGuy");
    EXPECT_TRUE(fight->gameFinished());
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
