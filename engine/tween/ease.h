#pragma once
// Easing: maps the fraction of a tween's time that has passed (0 to 1) to the fraction of the way
// from its start value to its end value. Every ease starts at 0; all but Punch and Shake end at 1.
// Back and Elastic overshoot on the way. Punch and Shake are damped oscillations around the start
// value that come back to it: a tween with them ends where it began, having swung towards (and,
// for Shake, past) the end value.
#include "engine/base/enum_names.h"

namespace engine {

// clang-format off
enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBounce, OutBounce, InOutBounce,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    Punch,
    Shake,
    // The tween's own AnimationCurve (TweenDescr::SetEase(curve)); Linear where there is none.
    Curve,
};
// clang-format on

inline constexpr int kEaseCount = static_cast<int>(Ease::Curve) + 1;

using EaseFunction = float (*)(float);

// The function behind an ease, from one table. Curve has no function of its own and maps to
// Linear here.
EaseFunction EaseFunctionOf(Ease ease);
inline float EvaluateEase(Ease ease, float t) {
    return EaseFunctionOf(ease)(t);
}

const char* EaseName(Ease ease);

template <>
struct EnumNames<Ease> {
    static const EnumTable& Get();
};

}  // namespace engine
