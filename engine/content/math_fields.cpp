// The authored fields of math's value types. They are defined here, above math, so that math
// knows nothing of reflection.
#include "engine/content/reflect.h"
#include "engine/math/animation_curve.h"

namespace engine {

void Keyframe::Reflect(Fields& f) {
    f.Field("time", time);
    f.Field("value", value);
    f.Field("inTangent", inTangent);
    f.Field("outTangent", outTangent);
}

void AnimationCurve::Reflect(Fields& f) {
    f.Field("keys", keys_);
    if (f.reading()) Sort();
}

}  // namespace engine
