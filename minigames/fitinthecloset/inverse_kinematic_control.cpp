/*
 * Hands the limb's joints, target and rotation offsets to the engine's two-bone solver and keeps
 * the figures it returns. Solve builds the chain anew on each call, so changes to the fields take
 * effect at the next solve.
 */
#include "minigames/fitinthecloset/inverse_kinematic_control.h"

#include "engine/core/transform.h"
#include "engine/ik/two_bone_ik.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

ENGINE_REGISTER_COMPONENT(InverseKinematicControl);

void InverseKinematicControl::Reflect(engine::Fields& f) {
    f.Field("upperArm", upperArm);
    f.Field("forearm", forearm);
    f.Field("hand", hand);
    f.Field("elbow", elbow);
    f.Field("target", target);
    f.Field("uppperArm_OffsetRotation", uppperArm_OffsetRotation);
    f.Field("forearm_OffsetRotation", forearm_OffsetRotation);
    f.Field("hand_OffsetRotation", hand_OffsetRotation);
    f.Field("handMatchesTargetRotation", handMatchesTargetRotation);
    f.Field("debug", debug);
}

bool InverseKinematicControl::Solve() {
    // The order matters: root, middle and tip joint, then the elbow and last the target.
    engine::TwoBoneIkChain chain{upperArm.get(), forearm.get(), hand.get(), elbow.get(),
                                 target.get()};
    chain.rootOffset = uppperArm_OffsetRotation;
    chain.midOffset = forearm_OffsetRotation;
    chain.tipOffset = hand_OffsetRotation;
    chain.tipMatchesTargetRotation = handMatchesTargetRotation;
    engine::TwoBoneIkSolve s;
    // On failure the stored figures stay as they were, so they may describe an earlier solve; the
    // return value tells whether they are fresh.
    if (!engine::SolveTwoBoneIk(chain, &s)) return false;
    _angle = s.angle;
    _upperArmLength = s.upperLength;
    _forearmLength = s.lowerLength;
    _armLength = s.length;
    _targetDistance = s.targetDistance;
    _adyacent = s.adjacent;
    return true;
}

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
