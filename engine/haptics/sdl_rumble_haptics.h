#pragma once
// Haptics as game-controller rumble. Each haptic becomes a pulse of the low (strong) and high
// (quick) frequency motors: intensity drives both, sharpness shifts the weight to the high one.
#include <memory>
#include <string>

#include "engine/haptics/haptics_backend.h"

struct _SDL_GameController;

namespace engine {

class SdlRumbleHaptics final : public HapticsBackend {
public:
    // The first connected controller that can rumble; null when there is none.
    static std::unique_ptr<SdlRumbleHaptics> Open();
    ~SdlRumbleHaptics() override;

    const char* name() const override { return "sdl-rumble"; }
    const std::string& controllerName() const { return name_; }

    void Vibrate() override;
    void Haptic(HapticKind kind) override;
    void Transient(float intensity, float sharpness) override;
    void ContinuousStart(float intensity, float sharpness, float duration) override;
    void ContinuousUpdate(float intensity, float sharpness) override;
    void ContinuousStop() override;
    void StopAll() override;

    // Motor strengths (0-1) and length of the pulse for a one-shot kind; a zero length for None.
    struct Pulse {
        float low, high, seconds;
    };
    static Pulse PulseFor(HapticKind kind);

private:
    SdlRumbleHaptics(_SDL_GameController* pad, bool ownsSubsystem);
    void Rumble(float low, float high, float seconds);
    _SDL_GameController* pad_;
    bool ownsSubsystem_;
    std::string name_;
    float continuousEnd_ = 0.f;
};

}  // namespace engine
