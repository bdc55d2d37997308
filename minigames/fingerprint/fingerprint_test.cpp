/*
 * Plays the authored fingerprint scene without the rest of the game, sending finger events to its
 * input area and stepping frames by hand. The fixture keeps its own clock, notes when the finish
 * and the popup arrive, records the man's animator calls, and holds a copy of the untouched glass
 * to compare pixels with. The tests cover the wait before the start, the brush's growth and
 * dragging, the win by revealing prints, the loss, and the cleanup on deactivation.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/input/input_event_handler.h"
#include "engine/anim/animator.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/paint/change_counter.h"
#include "engine/paint/nearby_hit_painter.h"
#include "engine/paint/paintable.h"
#include "engine/render/particle_system.h"
#include "engine/testing/recording_animator.h"
#include "engine/testing/test_world.h"
#include "minigames/fingerprint/fingerprint_brush_controller.h"
#include "minigames/fingerprint/fingerprint_minigame_manager.h"
#include "minigames/fingerprint/man_animation_behaviour.h"

namespace GameMechBehaviours::MiniGames {
namespace {

using engine::Vector3;

// The authored minigame, activated on its own, its finger driven through its input area.
class FingerprintTest : public ::testing::Test {
protected:
    void SetUp() override {
        game = engine::Instantiate<FingerprintMinigameManager>(
            engine::TemplateRef{"templates/fingerprint/fingerprint.json"});
        ASSERT_NE(game, nullptr);
        // Listeners and the recorder are attached before activation, so nothing raised during it
        // is missed.
        game->Finished.Add([this](bool ok, const FinishParameters&) {
            finishedAt = time;
            finishedOk = ok;
        });
        game->RewardedPopupOpening.Add([this] { popupAt = time; });
        man = std::make_unique<engine::testing::AnimatorRecorder>(
            Find("Man")->GetComponent<engine::Animator>());
        game->ActivateMiniGame(0, false);
        glass = Get<engine::Paintable>("Glass");
        ASSERT_NE(glass, nullptr);
        // A copy, not a reference: the texture changes as the brush paints.
        clean = glass->texture()->pixels();
    }
    void Step(double seconds) {
        const double end = time + seconds;
        // Advances in whole frames, so a span that is no multiple of the frame time overshoots by
        // less than one frame. The small tolerance keeps rounding in the sum from adding an extra
        // frame.
        while (time < end - 1e-9) {
            tw.StepFrame();
            time += tw.dt();
        }
    }
    engine::GameObject* Find(const std::string& path) {
        auto* t = game->transform()->Find(path);
        // A missing path gives null, which Get passes on; callers that dereference the result rely
        // on the authored names.
        return t ? t->gameObject() : nullptr;
    }
    template <typename T>
    T* Get(const std::string& path) {
        auto* go = Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    InputEventHandler* Input() { return Get<InputEventHandler>("Canvas/InputArea"); }
    void Down() {
        engine::PointerEventData d;
        Input()->OnPointerDown(d);
    }
    void Drag(float dx, float dy) {
        engine::PointerEventData d;
        d.delta = {dx, dy};
        Input()->OnDrag(d);
    }
    void Up() {
        engine::PointerEventData d;
        Input()->OnPointerUp(d);
    }
    engine::Transform* Target() { return Find("Brush/Target")->transform(); }
    // Waits for the man's entrance to start the game.
    void WaitForStart() {
        // Gives the entrance 300 steps of a sixtieth, about 5 seconds, and stops as soon as the
        // brush is on.
        for (int i = 0; i < 300 && !Controller()->brushing(); ++i) Step(1.0 / 60);
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(Controller()->brushing());
    }
    FingerprintBrushController* Controller() { return game->controller(); }
    // Moves the target to a point in the brush's frame, waits, then rubs around it. With eight
    // scrubs it takes about 0.13 + 0.25 + 0.4 = 0.78 seconds.
    void BrushAt(float x, float y, int scrubs = 8) {
        const float step = 0.01f;  // the authored units per pixel
        for (int i = 0; i < 8; ++i) {
            const Vector3 at = Target()->localPosition();
            // Divides what is left by the steps left, rereading the position each time. From 0 to
            // 0.8 the first drag is 0.8 / 0.01 / 8 = 10 pixels, the second 0.7 / 0.01 / 7 = 10,
            // and the last covers the whole remainder.
            Drag((x - at.x) / step / float(8 - i), (y - at.y) / step / float(8 - i));
            Step(1.0 / 60);
        }
        // The brush follows its target smoothly, so it needs time to catch up before the rubbing
        // starts.
        Step(0.25);
        for (int i = 0; i < scrubs; ++i) {
            // Every four drags cancel out: x goes +10, -10, +10, -10 and y goes +6, +6, -6, -6.
            // Eight scrubs therefore end where they began.
            Drag(i % 2 ? -10.f : 10.f, i % 4 < 2 ? 6.f : -6.f);
            Step(0.05);
        }
    }
    // The four prints on the glass, in the brush's frame.
    void BrushAllPrints() {
        BrushAt(-0.68f, 0.38f);
        BrushAt(0.26f, -0.09f);
        BrushAt(0.8f, 0.63f);
        BrushAt(-0.33f, -0.68f);
    }
    // Texels outside the prints that differ from the clean glass.
    int ChangedOutsidePrints() {
        engine::PaintMask prints;
        prints.texture = "fingerprint_prints";
        // Sampled at the glass's own size, so one index means the same texel in mask and pixels.
        // Zero in the mask marks a texel outside the prints.
        const auto mask = prints.Sample(glass->width(), glass->height());
        int n = 0;
        const auto& px = glass->texture()->pixels();
        for (size_t i = 0; i < px.size(); ++i) n += mask[i] == 0 && px[i] != clean[i];
        return n;
    }

    engine::testing::TestWorld tw;
    double time = 0;
    FingerprintMinigameManager* game = nullptr;
    engine::Paintable* glass = nullptr;
    std::vector<engine::Color32> clean;
    std::unique_ptr<engine::testing::AnimatorRecorder> man;
    // Negative means it has not happened; the clock starts at 0, so a real time is never below
    // that.
    double finishedAt = -1, popupAt = -1;
    bool finishedOk = false;
};

TEST_F(FingerprintTest, NothingMovesOrPaintsBeforeTheManStartsTheGame) {
    // Short enough that the entrance has not started the game yet, which the next line confirms.
    Step(0.5);
    ASSERT_FALSE(Controller()->brushing());
    const Vector3 at = Target()->localPosition();
    const Vector3 brush = Find("Brush/Holder")->transform()->position();
    Down();
    Drag(-60, 40);
    Step(0.3);
    // Target and brush are checked separately, because the brush only follows the target and could
    // lag behind a wrong move.
    EXPECT_EQ(Target()->localPosition(), at);
    EXPECT_EQ(Find("Brush/Holder")->transform()->position(), brush);
    EXPECT_FALSE(Get<engine::NearbyHitPainter>("Brush/Holder/Painter")->enabled());
    EXPECT_EQ(glass->texture()->pixels(), clean);
    Up();
}

TEST_F(FingerprintTest, TheStartGrowsTheBrushAndDragsThenMoveIt) {
    auto* model = Find("Brush/Holder/Model")->transform();
    EXPECT_FLOAT_EQ(model->localScale().x, 0.f);
    WaitForStart();
    const double started = time;
    // Longer than the growth of 0.25 seconds, so the scale has settled.
    Step(0.3);
    EXPECT_NEAR(model->localScale().x, 1.4f, 1e-4f);
    EXPECT_NEAR(model->localScale().y, 1.4f, 1e-4f);
    EXPECT_LT(time - started, 0.4);
    Down();
    EXPECT_TRUE(Get<engine::NearbyHitPainter>("Brush/Holder/Painter")->enabled());
    EXPECT_TRUE(Get<engine::ParticleSystem>("Brush/Holder/Painter")->emission.enabled);
    EXPECT_TRUE(Get<engine::Animator>("Brush/Holder/Model")->enabled());
    const float before = Target()->localPosition().x;
    Drag(-20, 0);
    // -20 pixels at 0.01 units each.
    EXPECT_NEAR(Target()->localPosition().x, before - 0.2f, 1e-5f);
    Up();
    EXPECT_FALSE(Get<engine::NearbyHitPainter>("Brush/Holder/Painter")->enabled());
    EXPECT_FALSE(Get<engine::ParticleSystem>("Brush/Holder/Painter")->emission.enabled);
    EXPECT_FALSE(Get<engine::Animator>("Brush/Holder/Model")->enabled());
}

TEST_F(FingerprintTest, BrushingRevealsThePrintsAndFindingEnoughWins) {
    WaitForStart();
    Down();
    // One print first, so that stray powder is looked for before the whole glass has been brushed.
    BrushAt(-0.68f, 0.38f);
    EXPECT_NE(glass->texture()->pixels(), clean) << "the brush left the glass as it was";
    EXPECT_EQ(ChangedOutsidePrints(), 0) << "powder landed off the prints";
    EXPECT_GT(Get<engine::ChangeCounter>("PrintCounter")->count(), 0);
    BrushAllPrints();
    Up();
    ASSERT_TRUE(game->gameFinished())
        << "print count " << Get<engine::ChangeCounter>("PrintCounter")->count();
    // The win may come before the last print is brushed, so this time can be later than the win
    // itself. That is why the delay is only checked from above: 2 seconds plus a little slack.
    const double won = time;
    EXPECT_TRUE(man->WasTriggered("Finish"));
    EXPECT_TRUE(Get<engine::Animator>("Maid")->enabled());
    Step(0.3);
    EXPECT_NEAR(Find("Brush/Holder/Model")->transform()->localScale().x, 0.f, 1e-4f);
    Step(2);
    ASSERT_GE(finishedAt, 0);
    EXPECT_TRUE(finishedOk);
    EXPECT_LE(finishedAt - won, 2.1);
    EXPECT_EQ(ChangedOutsidePrints(), 0);
}

TEST_F(FingerprintTest, AWinWhileBrushingLeavesThePainterOnButLetsGoOfTheFinger) {
    WaitForStart();
    Down();
    // Called directly with the finger still down, so no release event gets the chance to switch
    // the painter off.
    game->Finish(true);
    EXPECT_TRUE(Get<engine::NearbyHitPainter>("Brush/Holder/Painter")->enabled());
    EXPECT_TRUE(Get<engine::ParticleSystem>("Brush/Holder/Painter")->emission.enabled);
    const Vector3 at = Target()->localPosition();
    // Would move the target by 0.3 units if the brush were still listening.
    Drag(30, 0);
    EXPECT_EQ(Target()->localPosition(), at);
    Step(2.1);
    EXPECT_TRUE(finishedOk);
}

TEST_F(FingerprintTest, OnlyTheFirstFinishCountsAndALossOffersTheSecondChance) {
    WaitForStart();
    game->Finish(false);
    EXPECT_TRUE(man->WasTriggered("Finish"));
    game->Finish(true);
    // 1.9 seconds is just short of the popup delay of 2, and the next 0.2 carry the clock past it.
    Step(1.9);
    EXPECT_LT(popupAt, 0);
    Step(0.2);
    EXPECT_GE(popupAt, 0) << "a loss must not leave a level only the restart button ends";
    // Still negative, so the win called after the loss was ignored and the loss itself reported no
    // finish.
    EXPECT_LT(finishedAt, 0);
    EXPECT_EQ(man->Count(engine::AnimatorCall::Kind::SetTrigger, "Finish"), 1);
}

TEST_F(FingerprintTest, DeactivationLetsGoOfTheStart) {
    auto* starter = game->manAnimationBehaviour();
    ASSERT_NE(starter, nullptr);
    // The single listener is the brush, added by activation in SetUp.
    EXPECT_EQ(starter->GameStarted.Count(), 1);
    game->DeActivateMiniGame();
    EXPECT_EQ(starter->GameStarted.Count(), 0);
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
