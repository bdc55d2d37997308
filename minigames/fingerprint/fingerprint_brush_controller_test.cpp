/*
 * Checks the fingerprint brush's tilt formula and its late start on bare objects, without the
 * authored scene. Wired fills the references that content would normally supply, and Rig builds
 * input, brush, target and controller around it. The shirt cleaning brush goes through the same
 * rig, to show that the two tilts differ.
 */
#include "minigames/fingerprint/fingerprint_brush_controller.h"

#include <gtest/gtest.h>

#include "core/input/input_event_handler.h"
#include "engine/core/game_object.h"
#include "engine/testing/test_world.h"
#include "minigames/shirtcleaning/brush_controller.h"

namespace GameMechBehaviours::MiniGames {
namespace {

using engine::Vector3;

// Deriving from the controller gives access to its protected references. One object serves as both
// the moving and the tilting part, so the tilt can be read from `moving`.
template <typename Copy>
class Wired : public Copy {
public:
    void Wire(ShirtCleaningInputManager* input, engine::Transform* moving,
              engine::Transform* target) {
        this->_inputManager = engine::Ref<ShirtCleaningInputManager>(input);
        this->_movingObject = engine::Ref<engine::Transform>(moving);
        this->_targetPosWithoutLerp = engine::Ref<engine::Transform>(target);
        this->_angularObject = engine::Ref<engine::Transform>(moving);
    }
};

template <typename Copy>
struct Rig {
    explicit Rig(engine::testing::TestWorld& tw) {
        auto* inputGo = tw.Make("Input");
        input = inputGo->AddComponent<ShirtCleaningInputManager>();
        moving = tw.Make("Brush")->transform();
        target = tw.Make("Target")->transform();
        auto* go = tw.Make("Controller");
        // Kept inactive while the references are filled, so the controller first becomes active
        // with its wiring complete; the frame stepped at the end lets it start.
        go->SetActive(false);
        copy = go->template AddComponent<Wired<Copy>>();
        copy->Wire(input, moving, target);
        go->SetActive(true);
        tw.StepFrame();
    }
    // Presses and moves once, without a release.
    void Drag(float dx) {
        engine::PointerEventData d;
        input->GetComponent<InputEventHandler>()->OnPointerDown(d);
        d.delta = {dx, 0.f};
        input->GetComponent<InputEventHandler>()->OnDrag(d);
    }
    ShirtCleaningInputManager* input;
    engine::Transform* moving;
    engine::Transform* target;
    Wired<Copy>* copy;
};

TEST(DragCopies, EachTiltsByItsOwnFormulaAtXOne) {
    engine::testing::TestWorld tw{0.02};
    Rig<FingerprintBrushController> print(tw);
    Rig<BrushController> brush(tw);
    print.copy->Initialize();
    // Brush and target share the same x, so smoothing has no distance to cover and the tilt is
    // taken at exactly 1.
    for (auto* t : {print.moving, brush.moving}) t->set_position({1.f, 0.f, 0.f});
    print.target->set_position({1.f, 0.f, 0.f});
    brush.target->set_position({1.f, 0.f, 0.f});
    tw.StepFrame();
    const Vector3 p = print.copy->currentEulerAngles;
    EXPECT_NEAR(p.x, -114.f, 1e-4f);
    // -105 - 1 * 25 = -130.
    EXPECT_NEAR(p.y, -130.f, 1e-4f);
    EXPECT_NEAR(p.z, 112.f, 1e-4f);
    EXPECT_LT(
        engine::Quat::Angle(print.moving->rotation(), engine::Quat::Euler(-114.f, -130.f, 112.f)),
        0.01f);
    const Vector3 b = brush.copy->currentEulerAngles;
    // The same angle as -2.5 degrees, wrapped into the range from 0 to 360.
    EXPECT_NEAR(b.y, 357.5f, 1e-4f);
    EXPECT_NEAR(b.x, 0.f, 1e-4f);
}

TEST(DragCopies, TheFingerprintBrushIgnoresDragsUntilInitialized) {
    engine::testing::TestWorld tw{0.02};
    Rig<FingerprintBrushController> print(tw);
    print.Drag(10.f);
    EXPECT_FLOAT_EQ(print.target->localPosition().x, 0.f);
    print.copy->Initialize();
    print.Drag(10.f);
    // Ten pixels give 0.5 units, so this rig moves 0.05 per pixel.
    EXPECT_NEAR(print.target->localPosition().x, 0.5f, 1e-5f);
    // A second Initialize puts the target back at the brush but does not double the listeners.
    print.copy->Initialize();
    print.Drag(4.f);
    // Four pixels from zero give 0.2. A doubled listener would give 0.4, and a target left where
    // it was 0.7.
    EXPECT_NEAR(print.target->localPosition().x, 0.2f, 1e-5f);
}

}  // namespace
}  // namespace GameMechBehaviours::MiniGames
