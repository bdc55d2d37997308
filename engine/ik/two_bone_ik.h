#pragma once
// Bends a two-bone limb (upper arm and forearm, thigh and shin) so that its tip reaches a target.
//
//   TwoBoneIkChain chain{upper, fore, hand, elbowHint, target};
//   TwoBoneIkSolve solve;
//   SolveTwoBoneIk(chain, &solve);   // false, and nothing moved, when a joint is missing
//
// Rules it keeps:
// - Bones point along their local +z (forward); the offsets (Euler degrees, applied in the
//   bone's own space) correct bones authored along another axis.
// - The hint decides the bending plane: the elbow or knee points towards it.
// - A target beyond reach straightens the limb to kTwoBoneIkReach of its length along the line
//   to the target; a target too close for the triangle to close leaves the limb straight
//   towards it (the bend angle reads 0, never NaN).
// - Lengths are measured from the current pose at every solve, so animated or scaled bones work.
#include "engine/math/math.h"

namespace engine {

class Transform;

inline constexpr float kTwoBoneIkReach = 0.999f;

struct TwoBoneIkChain {
    Transform* root = nullptr;  // upper arm
    Transform* mid = nullptr;   // forearm
    Transform* tip = nullptr;   // hand
    Transform* hint = nullptr;  // elbow
    Transform* target = nullptr;
    Vector3 rootOffset{0, 0, 0};
    Vector3 midOffset{0, 0, 0};
    Vector3 tipOffset{0, 0, 0};
    bool tipMatchesTargetRotation = true;

    bool complete() const { return root && mid && tip && hint && target; }
};

// The working values of the last solve.
struct TwoBoneIkSolve {
    float angle = 0;  // degrees the root bone turned back from the target line
    float upperLength = 0;
    float lowerLength = 0;
    float length = 0;
    float targetDistance = 0;
    float adjacent = 0;
};

bool SolveTwoBoneIk(const TwoBoneIkChain& chain, TwoBoneIkSolve* out = nullptr);

}  // namespace engine
