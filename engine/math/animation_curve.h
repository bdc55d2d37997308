#pragma once
// An authored curve: keyframes joined by cubic Hermite segments, held flat before the first key
// and after the last. Tweens use one as an ease (time and value both 0 to 1), content authors
// them as {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2}, ...]}.
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

// Authored through reflection, which sits above math: the Reflect functions below are defined
// in engine/content/math_fields.cpp.
class Fields;

struct Keyframe {
    float time = 0;
    float value = 0;
    // Slopes (value per second) arriving at and leaving the key. An infinite slope holds the
    // segment at the earlier key's value until the next key: a step.
    float inTangent = 0;
    float outTangent = 0;

    Keyframe() = default;
    Keyframe(float t, float v) : time(t), value(v) {}
    Keyframe(float t, float v, float in, float out)
        : time(t), value(v), inTangent(in), outTangent(out) {}
    bool operator==(const Keyframe&) const = default;

    void Reflect(Fields& f);
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat at both ends: a smooth start and stop.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);

    // 0 for an empty curve; the first or last key's value outside their times.
    float Evaluate(float time) const;

    // Inserts in time order; returns the key's index, or -1 when a key already sits at that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    void RemoveKey(int index);
    int length() const { return static_cast<int>(keys_.size()); }
    const std::vector<Keyframe>& keys() const { return keys_; }
    void set_keys(std::vector<Keyframe> keys);
    const Keyframe& operator[](int i) const { return keys_[static_cast<std::size_t>(i)]; }

    bool operator==(const AnimationCurve&) const = default;

    // "keys": the keyframes; read keys are put in time order.
    void Reflect(Fields& f);

private:
    void Sort();
    std::vector<Keyframe> keys_;
};

}  // namespace engine
