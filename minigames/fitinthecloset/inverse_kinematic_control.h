#pragma once
// Bends one two-bone limb of a character rig (an arm or a leg) so that its tip reaches `target`.
// It runs by itself every frame in LateUpdate, after the animators have posed the bones, so it
// has the last word on them; a limb missing a joint keeps its animated pose.
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class Transform;
}

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

class InverseKinematicControl : public engine::Script {
    ENGINE_COMPONENT(InverseKinematicControl)
public:
    engine::Ref<engine::Transform> upperArm;
    engine::Ref<engine::Transform> forearm;
    engine::Ref<engine::Transform> hand;
    engine::Ref<engine::Transform> elbow;
    engine::Ref<engine::Transform> target;
    engine::Vector3 uppperArm_OffsetRotation{0, 0, 0};
    engine::Vector3 forearm_OffsetRotation{0, 0, 0};
    engine::Vector3 hand_OffsetRotation{0, 0, 0};
    bool handMatchesTargetRotation = true;
    // Draws the limb in an editor; the running game draws nothing.
    bool debug = false;

    // The last solve.
    float _angle = 0;
    float _upperArmLength = 0;
    float _forearmLength = 0;
    float _armLength = 0;
    float _targetDistance = 0;
    float _adyacent = 0;

    // One solve now; false when a joint or the target is missing.
    bool Solve();

    void LateUpdate() override { Solve(); }
    void Reflect(engine::Fields& f) override;
};

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
