/*
 * Checks a limb together with real checkers and a warning volume, calling the drag and trigger
 * handlers directly instead of going through input and physics. Each case builds its own world and
 * LimbRig, usually calls Show so that the limb takes drags and warnings, and then reads back the
 * target's position, the flags, the ball's colour and the animator. Time moves only when a test
 * steps the world, so tweens have to be stepped to their end before their result is checked.
 */
#include "minigames/dodgethief/dodge_thief_body_part_behaviour.h"

#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/test_world.h"
#include "minigames/dodgethief/dodge_thief_body_laser_checker.h"
#include "minigames/dodgethief/dodge_thief_laser_contact_checker.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {
namespace {

using engine::Json;

// One limb: its target with the handle below it, bounds x in [-0.5, 0.5] and the other axis in
// [0, 1], and `checkers` checker volumes.
struct LimbRig {
    LimbRig(engine::testing::TestWorld& tw, bool horizontal, int checkers = 1) : tw(tw) {
        // The animator sits on the handle itself and the renderer on a child, which is where
        // Initialize looks for each of them.
        Json handle = {
            {"name", "Handle"},
            {"components",
             {{{"type", "Animator"},
               {"fields", {{"controllerPath", "animators/dodgethief/handle.json"}}}}}},
            {"children",
             {{{"name", "Ball"},
               {"components", {{{"type", "MeshRenderer"}, {"fields", {{"mesh", "Sphere"}}}}}}}}}};
        engine::Content::AddTemplate("test/limb_handle.json", {{"template", handle}});
        target = tw.Make("Target", tw.Make("Body"));
        target->transform()->set_localPosition({0, 0.5f, 0.5f});
        limb = target->AddComponent<DodgeThiefBodyPartBehaviour>();
        limb->_target = engine::Ref<engine::Transform>(target->transform());
        limb->_minX = -0.5f;
        limb->_maxX = 0.5f;
        limb->_minY = 0.f;
        limb->_maxY = 1.f;
        limb->IsHorizontal = horizontal;
        auto* h = engine::Content::Instantiate(engine::TemplateRef{"test/limb_handle.json"},
                                               target->transform());
        limb->ConrolPoint = engine::Ref<engine::GameObject>(h);
        for (int i = 0; i < checkers; ++i) {
            auto* c = tw.MakeWith<DodgeThiefBodyLaserChecker>("Checker" + std::to_string(i));
            // The back reference is how the warning volume gets from a checker's collider to the
            // limb; without it the warning would be skipped.
            c->BodyPartBehaviour = engine::Ref<DodgeThiefBodyPartBehaviour>(limb);
            limb->_laserCheckers.emplace_back(c);
        }
        gap = tw.Make("Gap");
        gap->set_tag("Target");
        gapCollider = gap->AddComponent<engine::BoxCollider>();
        warning = tw.MakeWith<DodgeThiefLaserContactChecker>("Warning");
        // Comes after the handle and checkers are assigned: Initialize reads ConrolPoint, and
        // HandleRegisters subscribes only to checkers already in the list.
        limb->Initialize();
        limb->HandleRegisters(true);
        limb->OnSafeReached.Add([this] { ++safeReached; });
    }
    DodgeThiefBodyLaserChecker* Checker(int i) { return limb->_laserCheckers[size_t(i)].get(); }
    // Adds the collider on first use and returns the same one later, so a stay and an exit in one
    // test concern the same collider.
    engine::Collider* CheckerCollider(int i) {
        auto* go = Checker(i)->gameObject();
        if (auto* c = go->GetComponent<engine::BoxCollider>()) return c;
        return go->AddComponent<engine::BoxCollider>();
    }
    // Steps 0.1 s, twice the grow time, so the limb is Enabled on return.
    void Show() {
        limb->SetActivation(true);
        tw.StepSeconds(0.1);
    }
    void Drag(float dx, float dy) {
        engine::PointerEventData e;
        e.delta = {dx, dy};
        limb->OnDrag(e);
    }
    engine::Animator* HandleAnimator() {
        return limb->ConrolPoint->GetComponent<engine::Animator>();
    }
    // Reads the child's material, so it also shows that Initialize found renderers below the
    // handle.
    engine::Color BallColor() {
        return limb->ConrolPoint->transform()
            ->Find("Ball")
            ->gameObject()
            ->GetComponent<engine::MeshRenderer>()
            ->material()
            .color;
    }

    // Held by reference, so a test has to declare its world before the rig.
    engine::testing::TestWorld& tw;
    engine::GameObject* target;
    DodgeThiefBodyPartBehaviour* limb;
    engine::GameObject* gap;
    engine::BoxCollider* gapCollider;
    DodgeThiefLaserContactChecker* warning;
    int safeReached = 0;
};

TEST(DodgeThiefBodyPart, DragsMoveTheTargetOnlyOnceTheHandleHasGrown) {
    engine::testing::TestWorld tw;
    LimbRig rig(tw, true);
    rig.Drag(10, 10);
    EXPECT_EQ(rig.target->transform()->localPosition(), engine::Vector3(0, 0.5f, 0.5f));
    rig.limb->SetActivation(true);
    // One frame is not enough to finish the grow, so Enabled is still false for the next drag.
    tw.StepFrame();
    rig.Drag(10, 10);  // still growing
    EXPECT_EQ(rig.target->transform()->localPosition(), engine::Vector3(0, 0.5f, 0.5f));
    tw.StepSeconds(0.1);
    ASSERT_TRUE(rig.limb->Enabled);
    EXPECT_NEAR(rig.limb->ConrolPoint->transform()->localScale().x, 1.f, 1e-5f);
    // 10 px right and 20 px down give +0.1 and -0.2, so x goes from 0 to 0.1 and y from 0.5 to
    // 0.3. Both are within bounds, so frame time plays no part.
    rig.Drag(10, -20);
    const engine::Vector3 p = rig.target->transform()->localPosition();
    EXPECT_NEAR(p.x, 0.1f, 1e-5f);
    EXPECT_NEAR(p.y, 0.3f, 1e-5f);
    EXPECT_NEAR(p.z, 0.5f, 1e-5f);
    // Frozen once every limb is safe.
    rig.limb->Enabled = false;
    rig.Drag(10, 10);
    EXPECT_EQ(rig.target->transform()->localPosition(), p);
}

TEST(DodgeThiefBodyPart, PastABoundTheHandleIsPulledBackByFrameTimeTimesFifty) {
    // The drag alone would reach x = 1.0 and y = 1.5, each 0.5 past its bound. A full pull gives
    // 0.5 and 1; a third of it gives about 0.833 and 1.333.
    struct Case {
        double dt, timeScale;
        bool horizontal;
        float expectX, expectOther;  // after a drag of +100 px right and +100 px up from (0, 0.5)
    } cases[] = {
        // t = 1 at 0.02 s a frame: exactly on the bounds.
        {0.02, 1.0, true, 0.5f, 1.f},
        // 60 frames a second in slow motion: t = 0.4 / 60 x 50 = 1/3 of the way back.
        {1.0 / 60.0, 0.4, true, 1.f - 0.5f / 3.f, 1.5f - 0.5f / 3.f},
    };
    for (const Case& c : cases) {
        engine::testing::TestWorld tw(c.dt);
        LimbRig rig(tw, c.horizontal);
        rig.Show();
        // Set after Show so that slow motion does not stretch the grow; the frame stepped next
        // makes the new scale count in the delta time that OnDrag reads.
        tw.world().time().timeScale = c.timeScale;
        tw.StepFrame();
        rig.target->transform()->set_localPosition({0, 0.5f, 0.5f});
        rig.Drag(100, 100);
        const engine::Vector3 p = rig.target->transform()->localPosition();
        EXPECT_NEAR(p.x, c.expectX, 1e-4f) << c.dt;
        EXPECT_NEAR(p.y, c.expectOther, 1e-4f) << c.dt;
        EXPECT_NEAR(p.z, 0.5f, 1e-5f);
    }
}

TEST(DodgeThiefBodyPart, AVerticalLimbMovesAlongZForTheScreensVertical) {
    // At 0.02 s a frame the pull factor is 0.02 x 50 = 1, so positions past a bound land exactly
    // on it.
    engine::testing::TestWorld tw(0.02);
    LimbRig rig(tw, false);
    rig.Show();
    // 20 px right gives x = 0.2; 30 px up goes to z, from 0.5 to 0.8, and y stays at 0.5.
    rig.Drag(20, 30);
    const engine::Vector3 p = rig.target->transform()->localPosition();
    EXPECT_NEAR(p.x, 0.2f, 1e-5f);
    EXPECT_NEAR(p.y, 0.5f, 1e-5f);
    EXPECT_NEAR(p.z, 0.8f, 1e-5f);
    // z is bounded by the second pair of bounds.
    rig.Drag(0, 100);
    EXPECT_NEAR(rig.target->transform()->localPosition().z, 1.f, 1e-5f);
}

TEST(DodgeThiefBodyPart, ASingleCheckerLimbTurnsSafeInAGapAfterTheWarning) {
    engine::testing::TestWorld tw;
    LimbRig rig(tw, true);
    rig.Show();
    engine::Collider* checker = rig.CheckerCollider(0);
    // In the beam's warning volume: warning colour, the handle's warning plays.
    rig.warning->OnTriggerStay(checker);
    EXPECT_FALSE(rig.limb->IsSafe);
    EXPECT_TRUE(rig.Checker(0)->IsOnDeathZone);
    EXPECT_EQ(rig.BallColor(), rig.limb->_warningColor);
    EXPECT_TRUE(rig.HandleAnimator()->enabled());
    EXPECT_TRUE(rig.HandleAnimator()->GetBool("WillFail"));
    // A gap seen while still in the warning volume does nothing.
    rig.Checker(0)->OnTriggerStay(rig.gapCollider);
    EXPECT_FALSE(rig.limb->IsSafe);
    // Out of the warning, in the gap: safe, once.
    rig.warning->OnTriggerExit(checker);
    rig.Checker(0)->OnTriggerStay(rig.gapCollider);
    // The second stay finds IsSafeArea already set and returns, which keeps the count at one.
    rig.Checker(0)->OnTriggerStay(rig.gapCollider);
    EXPECT_TRUE(rig.limb->IsSafe);
    EXPECT_EQ(rig.safeReached, 1);
    EXPECT_EQ(rig.BallColor(), rig.limb->_correctColor);
    EXPECT_FALSE(rig.HandleAnimator()->GetBool("WillFail"));
    // A collider that is not a gap is no gap.
    rig.Checker(0)->IsSafeArea = false;
    rig.Checker(0)->OnTriggerStay(rig.warning->gameObject()->AddComponent<engine::BoxCollider>());
    EXPECT_EQ(rig.safeReached, 1);
}

TEST(DodgeThiefBodyPart, AHiddenLimbForgetsItsWarning) {
    engine::testing::TestWorld tw;
    LimbRig rig(tw, true);
    rig.Show();
    rig.warning->OnTriggerStay(rig.CheckerCollider(0));
    ASSERT_TRUE(rig.HandleAnimator()->GetBool("WillFail"));
    // The look and the flags reset within this call; only the scale needs time, 0.1 s of the 0.2 s
    // stepped below.
    rig.limb->SetActivation(false);
    EXPECT_FALSE(rig.HandleAnimator()->GetBool("WillFail"));
    EXPECT_FALSE(rig.HandleAnimator()->enabled());
    EXPECT_TRUE(rig.limb->IsSafe);
    EXPECT_FALSE(rig.limb->Enabled);
    EXPECT_EQ(rig.BallColor(), rig.limb->_correctColor);
    tw.StepSeconds(0.2);
    EXPECT_NEAR(rig.limb->ConrolPoint->transform()->localScale().x, 0.f, 1e-5f);
    // A hidden limb's checker in a warning volume leaves it alone.
    rig.warning->OnTriggerStay(rig.CheckerCollider(0));
    EXPECT_TRUE(rig.limb->IsSafe);
}

TEST(DodgeThiefBodyPart, ATwoCheckerLimbTurnsSafeWhenAnotherCheckerAlreadyRests) {
    engine::testing::TestWorld tw;
    LimbRig rig(tw, true, 2);
    rig.Show();
    rig.warning->OnTriggerStay(rig.CheckerCollider(0));
    rig.warning->OnTriggerStay(rig.CheckerCollider(1));
    // Only checker 0 leaves the warning. Checker 1 keeps IsSafeArea false, so the limb's loop
    // finds one flagged checker and raises OnSafeReached once.
    rig.warning->OnTriggerExit(rig.CheckerCollider(0));
    rig.Checker(0)->OnTriggerStay(rig.gapCollider);
    // The second checker is still in the warning: the first one's safe flag turns the limb.
    EXPECT_TRUE(rig.limb->IsSafe);
    EXPECT_EQ(rig.safeReached, 1);
    // A landing resets both flags; only a warning clears them for the next gap.
    rig.limb->ResetSafety(true);
    EXPECT_TRUE(rig.Checker(0)->IsSafeArea);
    EXPECT_TRUE(rig.Checker(1)->IsSafeArea);
}

}  // namespace
}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
