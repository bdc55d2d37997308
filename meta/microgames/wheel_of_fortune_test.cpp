// The shipped wheel of fortune over a minigame of our own with two rewarded items: where a spin
// stops and what it pays, the change to the rewarded wheel, the rewarded spin that wins the
// locked item, the decline, and the 3D buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/game/game_config.h"
#include "core/game/game_data_manager.h"
#include "core/game/game_manager.h"
#include "core/game/rewarded_object_manager.h"
#include "core/levels/micro_game_system_manager.h"
#include "core/meta_services/particles.h"
#include "core/meta_services/rewarded_wheel.h"
#include "core/meta_services/slice.h"
#include "core/meta_services/soft_wheel.h"
#include "core/meta_services/wheel_3d_button.h"
#include "core/meta_services/wheel_of_fortune_level_manager.h"
#include "core/meta_services/wheel_of_fortune_manager.h"
#include "core/testing/mini_game_scene.h"
#include "core/testing/scripted_random.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/haptics/haptics.h"

namespace {

using core::testing::MiniGameScene;
using Managers::GameDataManager;
using Managers::ItemStatus;
namespace Micro = GameMechBehaviours::MicroGames;

constexpr const char* kWheel = "templates/microgames/wheel_of_fortune.json";

class WheelOfFortuneTest : public ::testing::Test {
protected:
    // A SlapKing level with the wheel before it; `withItems` gives item 1 a sprite.
    void Open(bool withItems = true) {
        s.scene.game->MicroGamesPrefabList.MicroGamePrefabs.push_back(engine::TemplateRef{kWheel});
        s.SetLevels({LevelIDs::Ba, LevelIDs::Ca}, MiniGameTypes::SlapKing);
        GameConfig::SetFrontMicroGameOrder({3, -1});
        GameConfig::SetEndMicroGameOrder({-1, -1});
        engine::Json fields{{"_gameType", "SlapKing"}, {"_hasRewardedObjects", withItems}};
        if (withItems) {
            fields["RewardedObjectsShowIs2D"] = true;
            fields["RewardedObjectSpritesHideable"] = {{"Object", {"golden_hand"}}};
        }
        // The fields must be complete before this call, since the variant is built from them and
        // Start comes right after.
        s.SetTemplates({core::testing::TestGameVariant("SlapWheel", fields)});
        s.Start();
        // Level, Free and Mega dereference Manager() without a check, so the wheel has to be up
        // before a test uses them.
        ASSERT_NE(Manager(), nullptr);
        tw.StepSeconds(0.6);  // the free wheel grows in
    }
    // Gives null both when there is no host and when the current micro game is of another type,
    // which is why tests can read null as "the wheel has closed".
    Micro::WheelOfFortuneManager* Manager() {
        auto* host = Managers::MicroGameSystemManager::Instance();
        return host ? dynamic_cast<Micro::WheelOfFortuneManager*>(host->CurrentMicroGameManager())
                    : nullptr;
    }
    // Valid only while the wheel is open; after it closes, Manager() is null and this must not be
    // called.
    Micro::WheelOfFortuneLevelManager* Level() { return Manager()->CurrentLevel(); }
    Micro::SoftWheel* Free() { return Level()->SoftWheel.get(); }
    Micro::RewardedWheel* Mega() { return Level()->RewardedWheel.get(); }
    // Reads the state from the game's item manager and not from the wheel, so it still works once
    // the wheel has closed.
    ItemStatus Item(int i) {
        return GameManager::RewardedObjectManager()->GetItemData(MiniGameTypes::SlapKing, i);
    }
    int Events(const std::string& name) { return s.scene.services.analytics().Count(name); }
    float DiscAngle(Micro::Wheel* wheel) {
        return wheel->WheelObject->transform()->localEulerAngles().z;
    }
    // The inner fmod keeps the sign of its argument, so 360 is added and the result wrapped again:
    // -30 gives 330, and 390 gives 30.
    static float Mod360(float a) { return std::fmod(std::fmod(a, 360.f) + 360.f, 360.f); }
    // Spins the free wheel with r, turns and the jitter's draw, and waits for the rewarded one.
    void FreeSpin(int r, int turns, float jitterDraw) {
        // The order matters: r is taken first and the number of turns second, while the jitter
        // comes from the separate list of values.
        random().ranges = {r, turns};
        random().values = {jitterDraw};
        Manager()->OnTurnButtonClicked();
    }
    // The script is installed on first use, which in these tests falls after Open, and then kept,
    // so later draws are queued on the same object.
    core::testing::ScriptedRandom& random() {
        if (!random_) random_ = &core::testing::InstallScriptedRandom();
        return *random_;
    }

    // The world is declared before the scene because the scene is built on it; members are
    // destroyed in reverse, so the scene also goes first.
    engine::testing::TestWorld tw;
    MiniGameScene s{tw};
    core::testing::ScriptedRandom* random_ = nullptr;
};

// One planned stop: the draws to feed in and the index of the slice expected under the pointer.
struct StopCase {
    int r;
    int turns;
    float jitterDraw;  // the draw in [0, 1]: j = -22.5 + 45 * draw
    int slice;
};

// Adds the parameter to the common fixture, so each case gets a fresh scene along with the same
// helpers.
class WheelStopTest : public WheelOfFortuneTest, public ::testing::WithParamInterface<StopCase> {};

// The disc rests at -30 degrees; r sixths more bring slice (6 - r) mod 6 under the pointer.
TEST_P(WheelStopTest, TheFreeSpinStopsOnTheSliceUnderThePointerAndPaysIt) {
    const StopCase c = GetParam();
    Open();
    // Read after Open and before the spin, so the difference at the end is the slice's money
    // alone.
    const int before = GameDataManager::Score();
    FreeSpin(c.r, c.turns, c.jitterDraw);
    tw.StepSeconds(1.0);
    EXPECT_TRUE(Free()->rotateStarted);
    Manager()->OnTurnButtonClicked();  // ignored while it turns
    // This makes 3.05 seconds since the press, by which time the disc must be at rest for the
    // angle to be compared.
    tw.StepSeconds(2.05);
    const float j = -22.5f + 45.f * c.jitterDraw;
    // For r = 1 and a draw of 0, j is -22.5 and the angle is 330 + 22.5 - 60 = 292.5. Both sides
    // are wrapped because the disc may have made several full turns.
    EXPECT_NEAR(Mod360(DiscAngle(Free())), Mod360(330.f - j - 60.f * c.r), 0.01f);
    // The jitter is at most 22.5 degrees either way and a slice reaches 30 from its middle, so it
    // cannot change which slice is chosen.
    ASSERT_EQ(Free()->SelectedSlice(), Free()->Slices[c.slice].get());
    tw.StepSeconds(0.55);
    EXPECT_EQ(GameDataManager::Score(), before + Free()->Slices[c.slice]->Money())
        << "paid once the slice has come forward";
    // At 3.6 seconds the money is paid but the spin is not yet reported as completed; the next
    // test finds the event at 4.6 seconds.
    EXPECT_EQ(Events("GD_Wheel_LastSpin_Completed"), 0);
}

// The cases take in both ends of the jitter, 0 and 1, and r = 0, where (6 - 0) mod 6 wraps back to
// slice 0. For r = 5 the result is slice 1.
INSTANTIATE_TEST_SUITE_P(Stops, WheelStopTest,
                         ::testing::Values(StopCase{0, 2, 0.5f, 0}, StopCase{1, 3, 0.f, 5},
                                           StopCase{0, 4, 1.f, 0}, StopCase{3, 2, 0.2f, 3},
                                           StopCase{5, 3, 0.9f, 1}));

TEST_F(WheelOfFortuneTest, TheOneFreeSpinLeadsToTheRewardedWheelOnce) {
    Open();
    FreeSpin(2, 2, 0.5f);
    tw.StepSeconds(4.6);
    EXPECT_EQ(Events("GD_Wheel_LastSpin_Completed"), 1);
    EXPECT_FALSE(Manager()->CurrentIsRewarded()) << "still changing wheels";
    // A press between the end of the free spin and the arrival of the rewarded wheel must neither
    // spin again nor ask for an ad.
    Manager()->OnTurnButtonClicked();
    EXPECT_EQ(s.scene.services.ads().Count("ShowRewardedVideo"), 0);
    tw.StepSeconds(1.1);
    EXPECT_TRUE(Manager()->CurrentIsRewarded());
    EXPECT_EQ(Manager()->CurrentWheel(), Mega());
    EXPECT_FALSE(Free()->gameObject()->activeSelf());
    EXPECT_TRUE(Level()->RewardedButton->gameObject()->activeSelf());
    EXPECT_TRUE(Level()->NoThanksButton->gameObject()->activeSelf());
    EXPECT_FALSE(Level()->TurnButton->gameObject()->activeSelf()) << "closed at \"Closed\"";
    // Counted again after the change of wheels, to show that the change does not report the spin a
    // second time.
    EXPECT_EQ(Events("GD_Wheel_LastSpin_Completed"), 1);
}

TEST_F(WheelOfFortuneTest, TheRewardedSpinWinsTheLockedItemAndPaysNoMoney) {
    Open();
    // Item 1 is the locked one on offer, and the first slice of the rewarded wheel carries it.
    EXPECT_EQ(Manager()->ItemToChange(), 1);
    EXPECT_TRUE(Mega()->Slices[0]->CarriesItem());
    FreeSpin(0, 2, 0.5f);
    // The change of wheels is over by 5.7 seconds in the test above, so 5.8 is enough to reach the
    // rewarded wheel.
    tw.StepSeconds(5.8);
    ASSERT_TRUE(Manager()->CurrentIsRewarded());
    // Taken after the free spin has paid, so that only the rewarded spin could alter it.
    const int money = GameDataManager::Score();
    auto& ads = s.scene.services.ads();
    Manager()->OnTurnButtonClicked();
    // Has to be fatal, because the next line reads the last call and needs at least one.
    ASSERT_EQ(ads.Count("ShowRewardedVideo"), 1);
    EXPECT_EQ(ads.calls().back().from, "SlapKingSpinner");
    // Drags on the wheel while the ad is up ask for nothing more.
    for (int i = 0; i < 3; ++i) Mega()->OnTurnClicked.Raise();
    EXPECT_EQ(ads.Count("ShowRewardedVideo"), 1);
    EXPECT_EQ(Events("UI_Button_Rewarded_SpinMega"), 1);
    random().ranges = {4, 3};  // a random r would not be used: the item's slice wins
    random().values = {0.5f};
    ads.FinishRewarded(AdResult::REWARD);
    tw.StepSeconds(3.05);
    // An r of 4 would have stopped on slice 2, so stopping on slice 0 shows that the item decided
    // the result.
    EXPECT_EQ(Mega()->SelectedSlice(), Mega()->Slices[0].get());
    tw.StepSeconds(0.55);
    EXPECT_EQ(Item(1), ItemStatus::Selected);
    // Item 0 gives up the selection but stays unlocked, so the player can still go back to it.
    EXPECT_EQ(Item(0), ItemStatus::Unlock);
    EXPECT_EQ(GameDataManager::Score(), money);
    tw.StepSeconds(1.6);
    EXPECT_EQ(Manager(), nullptr);
    // The wheel holds game time at 0 while it is open, so closing must give it back or the level
    // would stand still.
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
    int closes = 0;
    // Events can come without parameters, so the pointer is tested before the lookup. Level
    // completions from other screens are left out, and exactly one must come from the wheel.
    for (auto& e : s.scene.services.analytics().events())
        if (e.name == "GD_LevelComplete" && e.parameters &&
            e.parameters->Find("ScreenName")->ToString() == "Spinner")
            ++closes;
    EXPECT_EQ(closes, 1);
}

// With no item to win, the first slice is an ordinary one and the stop follows the random draw
// again.
TEST_F(WheelOfFortuneTest, WithoutALockedItemTheRewardedSpinPaysMoney) {
    Open(false);
    EXPECT_FALSE(Mega()->Slices[0]->CarriesItem());
    FreeSpin(0, 2, 0.5f);
    tw.StepSeconds(5.8);
    const int money = GameDataManager::Score();
    Manager()->OnTurnButtonClicked();
    // The draws can be queued after the press because the disc starts turning only when the ad
    // reports its reward.
    random().ranges = {1, 2};
    random().values = {0.5f};
    s.scene.services.ads().FinishRewarded(AdResult::REWARD);
    tw.StepSeconds(3.6);
    // An r of 1 gives slice (6 - 1) mod 6 = 5, the same rule as on the free wheel.
    EXPECT_EQ(Mega()->SelectedSlice(), Mega()->Slices[5].get());
    EXPECT_EQ(GameDataManager::Score(), money + Mega()->Slices[5]->Money());
}

TEST_F(WheelOfFortuneTest, AnAdWithoutARewardLeavesTheRewardedWheelReady) {
    Open();
    FreeSpin(0, 2, 0.5f);
    tw.StepSeconds(5.8);
    auto& ads = s.scene.services.ads();
    Manager()->OnTurnButtonClicked();
    ads.FinishRewarded(AdResult::CLOSE);
    // A closed ad must not start the spin, and the button has to take presses again, or the player
    // would be stuck with only the decline.
    EXPECT_FALSE(Mega()->rotateStarted);
    EXPECT_TRUE(Level()->RewardedButton->IsEnabled());
    Manager()->OnTurnButtonClicked();
    EXPECT_EQ(ads.Count("ShowRewardedVideo"), 2) << "asked again once the first answered";
}

TEST_F(WheelOfFortuneTest, DecliningTheMegaSpinClosesWithoutTheItem) {
    Open();
    FreeSpin(0, 2, 0.5f);
    tw.StepSeconds(5.8);
    // The first decline goes through the button. The second calls the manager directly, past the
    // button's own limit of one press, so it is the manager that has to ignore it.
    Level()->NoThanksButton->OnObjectSelected({});
    EXPECT_EQ(Events("UI_Button_SpinMega_NoThanks"), 1);
    Manager()->OnNoThanksClicked();
    EXPECT_EQ(Events("UI_Button_SpinMega_NoThanks"), 1) << "closes once";
    tw.StepSeconds(0.6);
    EXPECT_EQ(Manager(), nullptr);
    // Declining leaves the item locked, so it can still be won later.
    EXPECT_EQ(Item(1), ItemStatus::Lock);
    EXPECT_EQ(engine::Time::timeScale(), 1.f);
}

TEST_F(WheelOfFortuneTest, AButtonCountsOnePressUntilItIsEnabledAgain) {
    Open();
    auto* button = Level()->TurnButton.get();
    int presses = 0;
    button->OnTurnClicked.Add([&] { ++presses; });
    // Enabled first so that the count starts from a button known to accept a press.
    Level()->TurnButton->Enable();
    button->OnObjectSelected({});
    // The second press arrives without an Enable in between and is dropped, which keeps a double
    // tap from acting twice.
    button->OnObjectSelected({});
    EXPECT_EQ(presses, 1);
    button->Enable();
    button->OnObjectSelected({});
    EXPECT_EQ(presses, 2);
}

TEST_F(WheelOfFortuneTest, AButtonHidesAtClosedAndShowsAgainOnActivate) {
    Open();
    auto* button = Level()->NoThanksButton.get();
    button->Activate();
    tw.StepSeconds(0.4);
    button->Deactivate();
    EXPECT_TRUE(button->gameObject()->activeSelf()) << "until its closing animation ends";
    // The closing animation ends within this step although the wheel holds game time at 0, so it
    // does not depend on the time scale.
    tw.StepSeconds(0.4);
    EXPECT_FALSE(button->gameObject()->activeSelf());
    button->Activate();
    EXPECT_TRUE(button->gameObject()->activeSelf());
    tw.StepSeconds(0.4);
    // Being active is not enough: the scale shows that the opening animation has played and the
    // button is not left at its closed size.
    EXPECT_GT(button->transform()->localScale().x, 0.9f) << "opened again";
}

// The button's timed plays wait the state's length on game time, so they stand still while the
// wheel holds the time scale at 0; without such a state both callbacks run at once.
TEST_F(WheelOfFortuneTest, AButtonsTimedPlayWaitsTheStateOnGameTime) {
    Open();
    auto* button = Level()->TurnButton.get();
    auto* animator = button->GetComponent<engine::Animator>();
    std::string order;
    // The end callback is passed before the one for the halfway point, although it runs after it
    // when the state exists.
    button->PlayAnimationNamed(
        "Pressed", animator, 0.5f, [&] { order += "end;"; }, [&] { order += "half;"; }, 1.f);
    tw.StepSeconds(1.0);
    EXPECT_EQ(order, "") << "the game stands still under the wheel";
    // The wheel is still open here, so the test sets the scale itself to let the waits run.
    engine::Time::set_timeScale(1.f);
    tw.StepSeconds(0.2);
    EXPECT_EQ(order, "half;");
    tw.StepSeconds(0.2);
    EXPECT_EQ(order, "half;end;");
    order.clear();
    button->PlayAnimationNamed(
        "NoSuchState", animator, 0.5f, [&] { order += "end;"; }, [&] { order += "half;"; }, 1.f);
    // Both callbacks have run by the time the call returns, and the end one comes first, the
    // reverse of the timed order.
    EXPECT_EQ(order, "end;half;");
    bool ran = false;
    // This overload takes no fraction and just one callback, which has also run when the call
    // returns.
    button->PlayAnimationNamed(
        "", animator, [&] { ran = true; }, 1.f);
    EXPECT_TRUE(ran);
}

TEST_F(WheelOfFortuneTest, TheSparkleHidesThreeAndAHalfSecondsAfterEachShowing) {
    Open();
    engine::GameObject* sparkle = Free()->Particles.get();
    sparkle->SetActive(true);
    tw.StepSeconds(3.0);
    // Hidden and shown again 3 seconds into the first showing. A timer left over from that showing
    // would fire half a second later and cut the second one short.
    sparkle->SetActive(false);
    sparkle->SetActive(true);
    tw.StepSeconds(3.0);
    EXPECT_TRUE(sparkle->activeSelf()) << "the second showing starts its own 3.5 s";
    // Brings the second showing to 3.6 seconds, just past its limit.
    tw.StepSeconds(0.6);
    EXPECT_FALSE(sparkle->activeSelf());
}

}  // namespace
