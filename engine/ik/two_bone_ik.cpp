/*
 * Poses a two-bone limb so that its tip reaches for a target. The root is aimed at the target,
 * then swung off that line by an angle from the law of cosines, in the plane the hint sets. The
 * mid is aimed last, because turning the root moves it.
 */
#include "engine/ik/two_bone_ik.h"

#include <cmath>

#include "engine/core/transform.h"

namespace engine {

bool SolveTwoBoneIk(const TwoBoneIkChain& c, TwoBoneIkSolve* out) {
    if (!c.complete()) return false;
    TwoBoneIkSolve s;
    const Vector3 target = c.target->position();
    const Vector3 hint = c.hint->position();

    c.root->LookAt(target, hint - c.root->position());
    c.root->Rotate(c.rootOffset);

    const Vector3 rootPos = c.root->position();
    const Vector3 midPos = c.mid->position();
    const Vector3 axis = glm::cross(hint - rootPos, midPos - rootPos);

    s.upperLength = glm::distance(rootPos, midPos);
    s.lowerLength = glm::distance(midPos, c.tip->position());
    s.length = s.upperLength + s.lowerLength;
    s.targetDistance = std::min(glm::distance(rootPos, target), s.length * kTwoBoneIkReach);

    // With both bones 1 long and the target at 1, adjacent is 0.5 and the angle 60 degrees.
    s.adjacent = (s.upperLength * s.upperLength - s.lowerLength * s.lowerLength +
                  s.targetDistance * s.targetDistance) /
                 (2.f * s.targetDistance);
    s.angle = std::acos(s.adjacent / s.upperLength) * 57.29578f;
    // Bones of 2 and 1 can't fold to a target at 0.5: acos gets 1.625 and returns NaN, so 0 is
    // used.
    if (!std::isfinite(s.angle)) s.angle = 0.f;

    // A hint on the limb's line gives no plane to bend in; the limb stays straight.
    if (glm::length(axis) > 1e-8f) c.root->RotateAround(rootPos, axis, -s.angle);

    c.mid->LookAt(target, axis);
    c.mid->Rotate(c.midOffset);

    if (c.tipMatchesTargetRotation) {
        c.tip->set_rotation(c.target->rotation());
        c.tip->Rotate(c.tipOffset);
    }
    if (out) *out = s;
    return true;
}

}  // namespace engine
