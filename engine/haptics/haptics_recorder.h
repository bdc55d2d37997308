#pragma once
// The recording device: keeps every call with its parameters, frame and time, and writes each to
// the debug log. Always listening, whichever device plays; tests read it back.
#include <string>
#include <vector>

#include "engine/haptics/haptics_backend.h"

namespace engine {

struct HapticCall {
    enum class Op { Vibrate, Haptic, Transient, ContinuousStart, ContinuousUpdate, ContinuousStop, StopAll };
    Op op = Op::Vibrate;
    HapticKind kind = HapticKind::None;  // Haptic only
    float intensity = 0.f;
    float sharpness = 0.f;
    float duration = 0.f;  // ContinuousStart only
    long frame = 0;
    float time = 0.f;  // unscaled seconds since start
    // "Haptic(MediumImpact)", "Transient(0.50, 1.00)", "ContinuousStart(0.50, 1.00, 0.18)"...
    std::string ToString() const;
};

class HapticsRecorder final : public HapticsBackend {
public:
    const char* name() const override { return "recorder"; }
    void Vibrate() override;
    void Haptic(HapticKind kind) override;
    void Transient(float intensity, float sharpness) override;
    void ContinuousStart(float intensity, float sharpness, float duration) override;
    void ContinuousUpdate(float intensity, float sharpness) override;
    void ContinuousStop() override;
    void StopAll() override;

    const std::vector<HapticCall>& calls() const { return calls_; }
    // The calls as text, in order.
    std::vector<std::string> Lines() const;
    int Count(HapticCall::Op op) const;
    void Clear() { calls_.clear(); }

private:
    void Add(HapticCall call);
    std::vector<HapticCall> calls_;
};

}  // namespace engine
