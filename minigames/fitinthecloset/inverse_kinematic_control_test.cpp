/*
 * Checks that an arm driven by both an animation clip and InverseKinematicControl ends up where
 * the solver wants it. MakeRig registers a JSON template and instantiates the rig from it, and
 * Find looks up joints by path. After each stepped frame the tests compare the resulting pose:
 * with a target the hand must sit on it, and without one only the clip's rotation may remain.
 */
#include "minigames/fitinthecloset/inverse_kinematic_control.h"

#include <gtest/gtest.h>

#include "engine/content/content.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/testing/test_world.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {
namespace {

using engine::Json;

// An arm whose looping clip swings the upper arm, solved towards a target beside it.
engine::GameObject* MakeRig() {
    // Linear keys from 40 to 60 over a one-second loop keep the yaw within 40 to 60 degrees at
    // whatever time it is sampled. The second test relies on that range.
    Json curve = {{"path", "Upper"},
                  {"property", "localEulerAngles.y"},
                  {"interpolation", "Linear"},
                  {"keys", {{{"time", 0}, {"value", 40}}, {{"time", 1}, {"value", 60}}}}};
    Json controller = {
        {"name", "swing"},
        {"clips", {{{"name", "swing"}, {"length", 1}, {"loop", true}, {"curves", {curve}}}}},
        {"states", {{{"name", "Swing"}, {"clip", "swing"}}}}};
    // Fore lies one unit from Upper and Hand one unit from Fore, which gives the arm length of 2
    // the first test expects.
    Json joint = [](const char* name, Json children) {
        return Json{
            {"name", name}, {"transform", {{"position", {0, 0, 1}}}}, {"children", children}};
    }("Fore", {{{"name", "Hand"}, {"transform", {{"position", {0, 0, 1}}}}}});
    // The target is about 1.36 from the shoulder (the root of 0.36 + 0.04 + 1.44), well inside the
    // reach of 2, so the hand can land on it exactly.
    Json doc = {
        {"template",
         {{"name", "Rig"},
          {"components",
           {{{"type", "Animator"}, {"fields", {{"controller", controller}}}},
            {{"type", "InverseKinematicControl"},
             {"fields",
              {{"upperArm", "./Upper"},
               {"forearm", "./Upper/Fore"},
               {"hand", "./Upper/Fore/Hand"},
               {"elbow", "./Elbow"},
               {"target", "./Target"}}}}}},
          {"children",
           {{{"name", "Upper"}, {"children", {joint}}},
            {{"name", "Elbow"}, {"transform", {{"position", {0, 1, 1}}}}},
            {{"name", "Target"},
             {"transform", {{"position", {-0.6f, 0.2f, 1.2f}}, {"rotation", {0, 30, 0}}}}}}}}}};
    engine::Content::AddTemplate("test/ik_rig.json", doc);
    return engine::Content::Instantiate(engine::TemplateRef{"test/ik_rig.json"});
}

engine::Transform* Find(engine::GameObject* rig, const char* path) {
    return rig->transform()->Find(path);
}

TEST(InverseKinematicControl, OverridesTheAnimatedPoseEveryFrame) {
    engine::testing::TestWorld tw;
    engine::GameObject* rig = MakeRig();
    ASSERT_NE(rig, nullptr);
    auto* ik = rig->GetComponent<InverseKinematicControl>();
    ASSERT_NE(ik, nullptr);
    engine::Transform* hand = Find(rig, "Upper/Fore/Hand");
    engine::Transform* target = Find(rig, "Target");
    ASSERT_TRUE(hand && target);
    // Checking after each step matters because the clip moves the arm again in every frame: a pose
    // solved only once, or overwritten by the Animator, would miss the target.
    for (int frame = 0; frame < 30; ++frame) {
        tw.StepFrame();
        EXPECT_LT(glm::distance(hand->position(), target->position()), 1e-3f) << frame;
    }
    EXPECT_NEAR(ik->_armLength, 2.f, 1e-4f);
    EXPECT_GT(ik->_angle, 0.f);
    EXPECT_LT(engine::Quat::Angle(hand->rotation(), target->rotation()), 0.1f);

    // The target moves on: the hand follows in the same frame.
    target->set_position({0.4f, -0.3f, 1.1f});
    tw.StepFrame();
    EXPECT_LT(glm::distance(hand->position(), target->position()), 1e-3f);
}

TEST(InverseKinematicControl, WithoutATargetTheAnimationKeepsTheLimb) {
    engine::testing::TestWorld tw;
    engine::GameObject* rig = MakeRig();
    ASSERT_NE(rig, nullptr);
    auto* ik = rig->GetComponent<InverseKinematicControl>();
    engine::Transform* upper = Find(rig, "Upper");
    // An empty reference takes the target away before the first frame, so no solved pose can
    // linger in the angles read below.
    ik->target = {};
    tw.StepFrame();
    EXPECT_FALSE(ik->Solve());
    // The clip's swing about y alone: the upper arm keeps no pitch or roll.
    const engine::Vector3 e = upper->localEulerAngles();
    EXPECT_NEAR(e.x, 0.f, 1e-3f);
    EXPECT_GE(e.y, 39.9f);
    EXPECT_LE(e.y, 60.1f);
}

}  // namespace
}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
