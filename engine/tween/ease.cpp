#include "engine/tween/ease.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi / 2;
// How far Back pulls away before it goes: about a tenth of the distance.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

float Linear(float t) {
    return t;
}

float InQuad(float t) {
    return t * t;
}
float OutQuad(float t) {
    return t * (2 - t);
}
float InOutQuad(float t) {
    return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
}

float InCubic(float t) {
    return t * t * t;
}
float OutCubic(float t) {
    float u = 1 - t;
    return 1 - u * u * u;
}
float InOutCubic(float t) {
    if (t < 0.5f) return 4 * t * t * t;
    float u = 1 - t;
    return 1 - 4 * u * u * u;
}

float InQuart(float t) {
    return t * t * t * t;
}
float OutQuart(float t) {
    float u = 1 - t;
    return 1 - u * u * u * u;
}
float InOutQuart(float t) {
    if (t < 0.5f) return 8 * t * t * t * t;
    float u = 1 - t;
    return 1 - 8 * u * u * u * u;
}

float InQuint(float t) {
    return t * t * t * t * t;
}
float OutQuint(float t) {
    float u = 1 - t;
    return 1 - u * u * u * u * u;
}
float InOutQuint(float t) {
    if (t < 0.5f) return 16 * t * t * t * t * t;
    float u = 1 - t;
    return 1 - 16 * u * u * u * u * u;
}

// The trigonometric and exponential eases pin their ends: cos(pi/2) and 2^-10 are not exact.
float InSine(float t) {
    return t >= 1 ? 1.f : 1 - std::cos(t * kHalfPi);
}
float OutSine(float t) {
    return t >= 1 ? 1.f : std::sin(t * kHalfPi);
}
float InOutSine(float t) {
    return t >= 1 ? 1.f : 0.5f * (1 - std::cos(t * kPi));
}

float InExpo(float t) {
    return t <= 0 ? 0.f : t >= 1 ? 1.f : std::exp2(10 * (t - 1));
}
float OutExpo(float t) {
    return t <= 0 ? 0.f : t >= 1 ? 1.f : 1 - std::exp2(-10 * t);
}
float InOutExpo(float t) {
    if (t <= 0) return 0.f;
    if (t >= 1) return 1.f;
    return t < 0.5f ? 0.5f * std::exp2(20 * t - 10) : 1 - 0.5f * std::exp2(10 - 20 * t);
}

float InCirc(float t) {
    return 1 - std::sqrt(std::fmax(0.f, 1 - t * t));
}
float OutCirc(float t) {
    float u = t - 1;
    return std::sqrt(std::fmax(0.f, 1 - u * u));
}
float InOutCirc(float t) {
    if (t < 0.5f) return 0.5f * (1 - std::sqrt(std::fmax(0.f, 1 - 4 * t * t)));
    float u = 2 * t - 2;
    return 0.5f * (std::sqrt(std::fmax(0.f, 1 - u * u)) + 1);
}

// Four bounces of falling height, the last landing at 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    if (t >= 1) return 1.f;
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
float InBounce(float t) {
    return 1 - OutBounce(1 - t);
}
float InOutBounce(float t) {
    return t < 0.5f ? 0.5f * (1 - OutBounce(1 - 2 * t)) : 0.5f * (1 + OutBounce(2 * t - 1));
}

float InBack(float t) {
    return t >= 1 ? 1.f : t * t * ((kBack + 1) * t - kBack);
}
float OutBack(float t) {
    if (t <= 0) return 0.f;
    float u = t - 1;
    return 1 + u * u * ((kBack + 1) * u + kBack);
}
float InOutBack(float t) {
    if (t < 0.5f) {
        float s = 2 * t;
        return 0.5f * s * s * ((kBackInOut + 1) * s - kBackInOut);
    }
    float s = 2 * t - 2;
    return 0.5f * (s * s * ((kBackInOut + 1) * s + kBackInOut) + 2);
}

// Three swings a unit of time, dying off exponentially.
float InElastic(float t) {
    if (t <= 0) return 0.f;
    if (t >= 1) return 1.f;
    return -std::exp2(10 * (t - 1)) * std::sin((t - 1.075f) * (2 * kPi) / 0.3f);
}
float OutElastic(float t) {
    if (t <= 0) return 0.f;
    if (t >= 1) return 1.f;
    return std::exp2(-10 * t) * std::sin((t - 0.075f) * (2 * kPi) / 0.3f) + 1;
}
float InOutElastic(float t) {
    if (t <= 0) return 0.f;
    if (t >= 1) return 1.f;
    float s = 2 * t - 1;
    float wave = std::sin((s - 0.1125f) * (2 * kPi) / 0.45f);
    return s < 0 ? -0.5f * std::exp2(10 * s) * wave : 0.5f * std::exp2(-10 * s) * wave + 1;
}

// A hit: straight out to the end value, then ever smaller swings back about the start.
float Punch(float t) {
    if (t <= 0 || t >= 1) return 0.f;
    float u = 1 - t;
    // Divided by the first swing's height, so that it just reaches the end value.
    return std::sin(t * 4.5f * kPi) * u * u / 0.80003f;
}
// A shake: swings to either side of the start, shrinking to nothing at the end. Five and a
// half half-swings, not a whole number: a short shake is sampled at even fractions of its time (a
// tenth of a second at 60 frames a second is six frames), and with whole half-swings every sample
// could land on a zero, so that the shake moved nothing.
float Shake(float t) {
    if (t <= 0 || t >= 1) return 0.f;
    return std::sin(t * 5.5f * kPi) * (1 - t);
}

struct EaseEntry {
    Ease ease;
    const char* name;
    EaseFunction fn;
};

// Indexed by the enumeration; the static_assert below keeps the two in step.
constexpr EaseEntry kEases[] = {
    {Ease::Linear, "Linear", Linear},
    {Ease::InQuad, "InQuad", InQuad},
    {Ease::OutQuad, "OutQuad", OutQuad},
    {Ease::InOutQuad, "InOutQuad", InOutQuad},
    {Ease::InCubic, "InCubic", InCubic},
    {Ease::OutCubic, "OutCubic", OutCubic},
    {Ease::InOutCubic, "InOutCubic", InOutCubic},
    {Ease::InQuart, "InQuart", InQuart},
    {Ease::OutQuart, "OutQuart", OutQuart},
    {Ease::InOutQuart, "InOutQuart", InOutQuart},
    {Ease::InQuint, "InQuint", InQuint},
    {Ease::OutQuint, "OutQuint", OutQuint},
    {Ease::InOutQuint, "InOutQuint", InOutQuint},
    {Ease::InSine, "InSine", InSine},
    {Ease::OutSine, "OutSine", OutSine},
    {Ease::InOutSine, "InOutSine", InOutSine},
    {Ease::InExpo, "InExpo", InExpo},
    {Ease::OutExpo, "OutExpo", OutExpo},
    {Ease::InOutExpo, "InOutExpo", InOutExpo},
    {Ease::InCirc, "InCirc", InCirc},
    {Ease::OutCirc, "OutCirc", OutCirc},
    {Ease::InOutCirc, "InOutCirc", InOutCirc},
    {Ease::InBounce, "InBounce", InBounce},
    {Ease::OutBounce, "OutBounce", OutBounce},
    {Ease::InOutBounce, "InOutBounce", InOutBounce},
    {Ease::InBack, "InBack", InBack},
    {Ease::OutBack, "OutBack", OutBack},
    {Ease::InOutBack, "InOutBack", InOutBack},
    {Ease::InElastic, "InElastic", InElastic},
    {Ease::OutElastic, "OutElastic", OutElastic},
    {Ease::InOutElastic, "InOutElastic", InOutElastic},
    {Ease::Punch, "Punch", Punch},
    {Ease::Shake, "Shake", Shake},
    {Ease::Curve, "Curve", Linear},
};
static_assert(std::size(kEases) == kEaseCount);

constexpr bool TableInOrder() {
    for (int i = 0; i < kEaseCount; ++i)
        if (static_cast<int>(kEases[i].ease) != i) return false;
    return true;
}
static_assert(TableInOrder());

}  // namespace

EaseFunction EaseFunctionOf(Ease ease) {
    int i = static_cast<int>(ease);
    return i >= 0 && i < kEaseCount ? kEases[i].fn : Linear;
}

const char* EaseName(Ease ease) {
    int i = static_cast<int>(ease);
    return i >= 0 && i < kEaseCount ? kEases[i].name : "Linear";
}

const EnumTable& EnumNames<Ease>::Get() {
    static const EnumTable table = [] {
        EnumTable t;
        for (const auto& e : kEases) t.entries.emplace_back(e.name, static_cast<int>(e.ease));
        return t;
    }();
    return table;
}

}  // namespace engine
