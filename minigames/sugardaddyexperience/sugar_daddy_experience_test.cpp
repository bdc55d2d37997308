/*
 * Plays the shop from its template with a stepped clock, and checks purchases, spray, aim and
 * exit. The fixture activates the minigame and waits for the intro, so its tests start with a live
 * gun. Purchases are made by calling OnParticleHit directly, which keeps them independent of where
 * the notes fly; the spray and aim tests use simulated pointer input instead. Haptics are read
 * back from a recorder that the tests clear just before the stretch they measure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/levels/level_ids.h"
#include "core/testing/game_core_scene.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/haptics/haptics.h"
#include "engine/testing/expect_error.h"
#include "engine/testing/pointer.h"
#include "engine/testing/test_world.h"
#include "minigames/sugardaddyexperience/money_gun_camera_follow.h"
#include "minigames/sugardaddyexperience/money_gun_controller.h"
#include "minigames/sugardaddyexperience/money_gun_minigame_manager.h"
#include "minigames/sugardaddyexperience/money_particle_system.h"
#include "minigames/sugardaddyexperience/partner_behaviour.h"
#include "minigames/sugardaddyexperience/upgradable_object.h"
#include "minigames/sugardaddyexperience/upgradable_object_manager.h"

namespace GameMechBehaviours::MiniGames {
namespace {

using engine::Vector2;
using engine::Vector3;

// Matches the whole recorded line, so pulses with other arguments, such as the (1, 0) one at the
// end of an object's shake, are not counted.
int CountLines(const std::string& line) {
    const auto lines = engine::Haptics::recorder().Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// Holds one activated shop per test. A finishedAt of -1 means that the round has not finished,
// since game time starts at zero or later.
class SugarDaddyExperienceTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.Start();
        game = engine::Instantiate<MoneyGunMinigameManager>(
            engine::TemplateRef{"templates/sugardaddyexperience/sugar_daddy.json"});
        ASSERT_NE(game, nullptr);
        // Subscribed before activation so that a finish at any point of the round is recorded.
        game->Finished.Add([this](bool ok, const FinishParameters&) {
            finishedAt = engine::Time::time();
            finishedOk = ok;
        });
        game->ActivateMiniGame(7, false);
        gun = game->controller();
        ASSERT_NE(gun, nullptr);
        // The intro ends by starting play.
        ASSERT_FALSE(gun->initialized());
        tw.StepSeconds(0.7);
        ASSERT_TRUE(gun->initialized());
    }
    std::vector<UpgradableObject*> Objects() {
        std::vector<UpgradableObject*> out;
        for (auto& o : game->upgradableObjectManager()->upgradableObjects()) out.push_back(o.get());
        return out;
    }
    // Enough banknotes to reach the price.
    void Buy(UpgradableObject* o) {
        // Each hit adds 10, so a fresh object priced at 100 takes ten hits and ten frames. An
        // object already bought gets none. The frame after the last hit has passed by the time
        // this returns.
        while (!o->upgraded()) {
            o->OnParticleHit();
            tw.StepFrame();
        }
    }
    // A path that finds nothing also reads as not shown, so only a true result proves that the
    // object exists.
    bool ShopShown(const char* path) {
        auto* t = game->transform()->Find(path);
        return t && t->gameObject()->activeSelf();
    }

    engine::testing::TestWorld tw;
    // Saved data and the haptics switch.
    core::testing::GameCoreScene scene{core::testing::GameCoreScene::RecordsFor({LevelIDs::Ra})};
    MoneyGunMinigameManager* game = nullptr;
    MoneyGunController* gun = nullptr;
    double finishedAt = -1;
    bool finishedOk = false;
};

// Covers the whole exit: what changes at the purchase itself, what waits for a delay, and when the
// win is reported.
TEST_F(SugarDaddyExperienceTest, TheThirdOfThreePurchasesEndsTheRoundSixSecondsLater) {
    auto objects = Objects();
    ASSERT_EQ(objects.size(), 3u);
    Buy(objects[0]);
    Buy(objects[1]);
    EXPECT_EQ(game->upgradableObjectManager()->totalUpgraded(), 2);
    EXPECT_FALSE(ShopShown("FinishBanner"));
    // Two of three bought must not finish the round, even after some time has passed.
    tw.StepSeconds(1);
    EXPECT_FALSE(game->IsFinished());

    Buy(objects[2]);
    // Read one frame after the purchase, because Buy steps a frame after its last hit; the 0.05
    // tolerance further down absorbs that.
    const double boughtAt = engine::Time::time();
    EXPECT_TRUE(ShopShown("FinishBanner"));
    EXPECT_FALSE(gun->cameraFollow()->Enabled);
    // The exit animation waits for kOutroDelay, 0.5 s, so the animator is still off here and on
    // after the 0.6 s step.
    EXPECT_FALSE(game->animator()->enabled());
    tw.StepSeconds(0.6);
    EXPECT_TRUE(game->animator()->enabled());
    // Brings the total to 6.6 s, past the 6 s win delay and also past the camera reset at 3.5 s.
    tw.StepSeconds(6);
    ASSERT_GE(finishedAt, 0);
    EXPECT_TRUE(finishedOk);
    EXPECT_NEAR(finishedAt - boughtAt, 6.0, 0.05);
    // The controller was let go of on the way: drags no longer move the aim.
    EXPECT_FALSE(gun->initialized());
    EXPECT_EQ(game->MiniGameCamera()->transform()->localPosition(), Vector3(0, 0, 0));
}

// Follows one object through half payment, purchase and overpayment, counting how often OnUpgraded
// is raised.
TEST_F(SugarDaddyExperienceTest, APurchaseHappensOnceAndLaterHitsOnlyCount) {
    UpgradableObject* o = Objects()[0];
    int upgrades = 0;
    o->OnUpgraded.Add([&] { ++upgrades; });
    const float startX = o->maskTransform()->localPosition().x;
    // Half the price in hits: at 100 that is 100 / 10 / 2 = 5 hits, a progress of 50 and the mask
    // midway between its start and kMaskEndX. The price has to be a multiple of 20 for the half to
    // come out even.
    for (int i = 0; i < o->price() / UpgradableObject::kProgressPerHit / 2; ++i) o->OnParticleHit();
    EXPECT_NEAR(o->maskTransform()->localPosition().x, (startX + UpgradableObject::kMaskEndX) / 2.f,
                1e-4f);
    EXPECT_FALSE(o->partner()->IsSad);

    Buy(o);
    // Equality holds only for a price on the tens; an odd one would be overshot.
    EXPECT_EQ(o->CurrentProgress(), o->price());
    EXPECT_TRUE(o->partner()->IsSad);
    // Five more hits add 50. At a price of 100 the ratio becomes 1.5, yet the mask has to stay at
    // its end position.
    for (int i = 0; i < 5; ++i) o->OnParticleHit();
    EXPECT_EQ(o->CurrentProgress(), o->price() + 50);
    EXPECT_EQ(upgrades, 1);
    EXPECT_FLOAT_EQ(o->maskTransform()->localPosition().x, UpgradableObject::kMaskEndX);
    EXPECT_EQ(game->upgradableObjectManager()->totalUpgraded(), 1);
}

// The template sets nothing but the price, so the object also runs with its animators, mask,
// particles and partner all unset.
TEST_F(SugarDaddyExperienceTest, APriceOffTheTensIsBoughtOnceThePaymentPassesIt) {
    engine::Content::AddTemplate(
        "test/odd_price.json",
        {{"template",
          {{"name", "Odd"},
           {"components", {{{"type", "UpgradableObject"}, {"fields", {{"_price", 125}}}}}}}}});
    auto* odd = engine::Instantiate<UpgradableObject>(engine::TemplateRef{"test/odd_price.json"});
    ASSERT_NE(odd, nullptr);
    // Lets Start run before the hits, as it sets the progress back to 0.
    tw.StepFrame();
    int upgrades = 0;
    odd->OnUpgraded.Add([&] { ++upgrades; });
    // Twelve hits make 120, short of 125; the thirteenth makes 130 and buys it. The fourteenth
    // must not raise the event again.
    for (int i = 0; i < 12; ++i) odd->OnParticleHit();
    EXPECT_FALSE(odd->upgraded());
    odd->OnParticleHit();
    EXPECT_TRUE(odd->upgraded());
    odd->OnParticleHit();
    EXPECT_EQ(upgrades, 1);
}

// Goes through press, drag and release, checking the emitter and the haptic pulses at each stage.
TEST_F(SugarDaddyExperienceTest, APressSpraysNothingUntilTheFirstDrag) {
    engine::Haptics::recorder().Clear();
    engine::testing::Press(tw, {225, 300});
    tw.StepSeconds(0.5);
    EXPECT_FALSE(gun->emitting());
    EXPECT_FALSE(gun->MoneyEmitter->emission.enabled);
    EXPECT_EQ(CountLines("Transient(0.75, 1.00)"), 0);

    // 20 px to the right is enough to count as a drag and start the spray.
    engine::testing::DragTo(tw, {245, 300}, 0, 4);
    tw.StepSeconds(1);
    EXPECT_TRUE(gun->MoneyEmitter->emission.enabled);
    EXPECT_GT(gun->MoneyEmitter->particleCount(), 0);
    // Pulses while held; the first one on the first frame after the drag.
    EXPECT_GE(CountLines("Transient(0.75, 1.00)"), 4);

    engine::testing::Release(tw);
    tw.StepFrame();
    EXPECT_FALSE(gun->MoneyEmitter->emission.enabled);
    // Drops the pulses of the hold, so that the count below covers only the second after the
    // release.
    engine::Haptics::recorder().Clear();
    tw.StepSeconds(1);
    EXPECT_EQ(CountLines("Transient(0.75, 1.00)"), 0);
}

// The turn is read one frame after the drag, while the model still lags. A turn taken from the
// model would fall short of the full angle.
TEST_F(SugarDaddyExperienceTest, TheTurnFollowsTheClampedTargetNotTheSmoothedModel) {
    engine::testing::Press(tw, {225, 300});
    // 300 px right: 3 units, clamped to 1; the model is still on its way.
    engine::testing::DragTo(tw, {525, 300}, 0, 3);
    EXPECT_FLOAT_EQ(gun->target()->position().x, 1.f);
    EXPECT_LT(gun->CharacterModel->position().x, 1.f);
    tw.StepFrame();
    // The target at x 1 gives a yaw of 7 degrees; y is still 0, so there is no pitch yet.
    EXPECT_NEAR(gun->currentEulerAngles().y, 7.f, 1e-4f);
    EXPECT_NEAR(gun->currentEulerAngles().x, 0.f, 1e-4f);

    // 400 px up is 4 units, clamped to 1. That adds a pitch of -10 degrees and must leave the yaw
    // alone.
    engine::testing::DragTo(tw, {525, 700}, 0, 3);
    tw.StepFrame();
    EXPECT_FLOAT_EQ(gun->target()->position().y, 1.f);
    EXPECT_NEAR(gun->currentEulerAngles().x, -10.f, 1e-4f);
    EXPECT_NEAR(gun->currentEulerAngles().y, 7.f, 1e-4f);
    // Far past the other corner: the target stays in the square.
    engine::testing::DragTo(tw, {-900, -900}, 0, 3);
    EXPECT_FLOAT_EQ(gun->target()->position().x, -1.f);
    EXPECT_FLOAT_EQ(gun->target()->position().y, -1.f);
    // Gives the smoothed model time to catch up with the target, to within 0.01.
    tw.StepSeconds(1);
    EXPECT_NEAR(gun->CharacterModel->position().x, -1.f, 0.01f);
    EXPECT_NEAR(gun->CharacterModel->position().y, -1.f, 0.01f);
}

// No release is ever sent, so Dispose alone has to end the spray and its pulses.
TEST_F(SugarDaddyExperienceTest, DisposingTheGunWithTheFingerDownStopsTheSpray) {
    engine::testing::Press(tw, {225, 300});
    engine::testing::DragTo(tw, {245, 300}, 0, 4);
    tw.StepSeconds(0.3);
    // Without a running spray the checks after Dispose would pass for nothing.
    ASSERT_TRUE(gun->MoneyEmitter->emission.enabled);
    gun->Dispose();
    engine::Haptics::recorder().Clear();
    tw.StepSeconds(1);
    EXPECT_FALSE(gun->MoneyEmitter->emission.enabled);
    EXPECT_EQ(CountLines("Transient(0.75, 1.00)"), 0);
}

// Destroys the game after the last purchase but before the 0.5 s outro call is due. That call
// still fires, finds its reference empty and must skip the failure haptic.
TEST_F(SugarDaddyExperienceTest, TheOutroCallSkipsAMinigameThatIsGone) {
    for (UpgradableObject* o : Objects()) Buy(o);
    engine::Haptics::recorder().Clear();
    engine::Destroy(game->gameObject());
    // One second takes the clock past the outro delay; game and gun must not be used from here on.
    tw.StepSeconds(1);
    EXPECT_EQ(CountLines("Haptic(Failure)"), 0);
}

// Calls the collision handler directly, so the result doesn't depend on where a note lands. The
// object's own hit pays 10, while a hit on its partner pays nothing and does not make them sad.
TEST_F(SugarDaddyExperienceTest, BanknotesPayTheObjectTheyHitAndStartlePartners) {
    UpgradableObject* o = Objects()[1];
    auto* money = gun->MoneyEmitter->GetComponent<MoneyParticleSystem>();
    ASSERT_NE(money, nullptr);
    money->OnParticleCollision(o->gameObject());
    EXPECT_EQ(o->CurrentProgress(), 10);
    money->OnParticleCollision(o->partner()->gameObject());
    EXPECT_EQ(o->CurrentProgress(), 10);
    EXPECT_FALSE(o->partner()->IsSad);
}

// Stands outside the fixture, whose SetUp requires a gun and an intro. The template has neither,
// only a manager pointing at a shop without children.
TEST(SugarDaddyExperienceContent, AShopWithNothingToBuyIsAContentError) {
    engine::testing::TestWorld tw;
    engine::Content::AddTemplate(
        "test/empty_shop.json",
        {{"template",
          {{"name", "EmptyShop"},
           {"active", false},
           {"components",
            {{{"type", "MoneyGunMinigameManager"},
              {"fields", {{"_upgradableObjectManager", "./Shop"}}}}}},
           {"children",
            {{{"name", "Shop"}, {"components", {{{"type", "UpgradableObjectManager"}}}}}}}}}});
    auto* game =
        engine::Instantiate<MoneyGunMinigameManager>(engine::TemplateRef{"test/empty_shop.json"});
    ASSERT_NE(game, nullptr);
    // Has to exist before activation, which is when Initialize logs the error.
    engine::testing::ExpectError expected("no UpgradableObject to buy");
    game->ActivateMiniGame(0, false);
    tw.StepSeconds(1);
    // An empty shop is not an instant win: finishing starts from a purchase, and there is none to
    // make.
    EXPECT_FALSE(game->IsFinished());
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
