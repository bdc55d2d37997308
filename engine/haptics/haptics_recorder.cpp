/*
 * Turns each haptic call into a HapticCall and appends it to a list in call order. The public
 * methods fill in only the parameters their operation has, then hand the record to Add, which
 * stamps it with frame and time and logs it. Lines and Count read the list back without changing
 * it.
 */
#include "engine/haptics/haptics_recorder.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

std::string HapticCall::ToString() const {
    // Numbers are rounded to two decimals, so 0.256 reads as 0.26; compare the fields themselves
    // when more precision matters. There is no default case, and a value outside the enum falls
    // through to "?".
    switch (op) {
        case Op::Vibrate: return "Vibrate()";
        case Op::Haptic: return fmt::format("Haptic({})", HapticKindName(kind));
        case Op::Transient: return fmt::format("Transient({:.2f}, {:.2f})", intensity, sharpness);
        case Op::ContinuousStart:
            return fmt::format("ContinuousStart({:.2f}, {:.2f}, {:.2f})", intensity, sharpness, duration);
        case Op::ContinuousUpdate: return fmt::format("ContinuousUpdate({:.2f}, {:.2f})", intensity, sharpness);
        case Op::ContinuousStop: return "ContinuousStop()";
        case Op::StopAll: return "StopAll()";
    }
    return "?";
}

// Takes its own copy, so the stamps go on the stored record. They are set before logging because
// the log line prints them.
void HapticsRecorder::Add(HapticCall call) {
    call.frame = Time::frameCount();
    call.time = Time::unscaledTime();
    Log::Debug("Haptics: {} at frame {}, {:.2f} s", call.ToString(), call.frame, call.time);
    calls_.push_back(call);
}

void HapticsRecorder::Vibrate() { Add({HapticCall::Op::Vibrate}); }

void HapticsRecorder::Haptic(HapticKind kind) {
    // Fields not set here keep their defaults, so intensity, sharpness and duration stay 0 for a
    // Haptic call.
    HapticCall c{HapticCall::Op::Haptic};
    c.kind = kind;
    Add(c);
}

void HapticsRecorder::Transient(float intensity, float sharpness) {
    HapticCall c{HapticCall::Op::Transient};
    c.intensity = intensity;
    c.sharpness = sharpness;
    Add(c);
}

void HapticsRecorder::ContinuousStart(float intensity, float sharpness, float duration) {
    HapticCall c{HapticCall::Op::ContinuousStart};
    c.intensity = intensity;
    c.sharpness = sharpness;
    c.duration = duration;
    Add(c);
}

void HapticsRecorder::ContinuousUpdate(float intensity, float sharpness) {
    HapticCall c{HapticCall::Op::ContinuousUpdate};
    c.intensity = intensity;
    c.sharpness = sharpness;
    Add(c);
}

void HapticsRecorder::ContinuousStop() { Add({HapticCall::Op::ContinuousStop}); }
void HapticsRecorder::StopAll() { Add({HapticCall::Op::StopAll}); }

std::vector<std::string> HapticsRecorder::Lines() const {
    std::vector<std::string> out;
    for (auto& c : calls_) out.push_back(c.ToString());
    return out;
}

int HapticsRecorder::Count(HapticCall::Op op) const {
    int n = 0;
    for (auto& c : calls_)
        if (c.op == op) ++n;
    return n;
}

}  // namespace engine
