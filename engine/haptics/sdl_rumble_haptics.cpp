/*
 * Plays haptics on a game controller by turning each into strengths for its two rumble motors and
 * a length. Open finds the controller and hands over its handle, which the destructor closes.
 * One-shot kinds take their pulse from a fixed table, while transient and continuous haptics get
 * theirs from Weights; all end in Rumble, the one place that converts to SDL's units. A new rumble
 * replaces the one before it.
 */
#include "engine/haptics/sdl_rumble_haptics.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/sdl/sdl.h"

namespace engine {
namespace {

// At intensity 1, sharpness 0 gives low 1 and high 0.3, and sharpness 1 gives low 0.3 and high 1.
// The two always add up to 1.3 times the intensity.
void Weights(float intensity, float sharpness, float& low, float& high) {
    low = intensity * (1.f - 0.7f * sharpness);
    high = intensity * (0.3f + 0.7f * sharpness);
}

}  // namespace

std::unique_ptr<SdlRumbleHaptics> SdlRumbleHaptics::Open() {
    bool owns = false;
    // The subsystem is started only if it isn't running, and owns records that, so whoever started
    // it is the one to shut it down.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
        owns = true;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* pad = SDL_GameControllerOpen(i);
        if (!pad) continue;
        if (SDL_GameControllerHasRumble(pad)) return std::unique_ptr<SdlRumbleHaptics>(new SdlRumbleHaptics(pad, owns));
        // A controller without rumble is closed again before the next is tried.
        SDL_GameControllerClose(pad);
    }
    if (owns) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    return nullptr;
}

SdlRumbleHaptics::SdlRumbleHaptics(_SDL_GameController* pad, bool ownsSubsystem)
    : pad_(pad), ownsSubsystem_(ownsSubsystem) {
    const char* n = SDL_GameControllerName(pad);
    name_ = n ? n : "controller";
}

SdlRumbleHaptics::~SdlRumbleHaptics() {
    // Stops the motors while the handle is still open; the subsystem goes last, after the close.
    SDL_GameControllerRumble(pad_, 0, 0, 0);
    SDL_GameControllerClose(pad_);
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlRumbleHaptics::Rumble(float low, float high, float seconds) {
    auto motor = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.f, 1.f) * 0xFFFF); };
    // Adding 0.5 rounds to the nearest millisecond: 0.0186 s becomes 19, not 18.
    auto ms = static_cast<Uint32>(std::max(seconds, 0.f) * 1000.f + 0.5f);
    SDL_GameControllerRumble(pad_, motor(low), motor(high), ms);
}

SdlRumbleHaptics::Pulse SdlRumbleHaptics::PulseFor(HapticKind kind) {
    switch (kind) {
        case HapticKind::Selection: return {0.f, 0.35f, 0.02f};
        case HapticKind::Success: return {0.35f, 0.6f, 0.08f};
        case HapticKind::Warning: return {0.55f, 0.45f, 0.1f};
        case HapticKind::Failure: return {0.8f, 0.5f, 0.15f};
        case HapticKind::LightImpact: return {0.2f, 0.4f, 0.03f};
        case HapticKind::MediumImpact: return {0.5f, 0.5f, 0.04f};
        case HapticKind::HeavyImpact: return {0.9f, 0.6f, 0.05f};
        case HapticKind::RigidImpact: return {0.3f, 0.9f, 0.03f};
        case HapticKind::SoftImpact: return {0.6f, 0.1f, 0.06f};
        case HapticKind::None: break;
    }
    return {0.f, 0.f, 0.f};
}

void SdlRumbleHaptics::Vibrate() { Rumble(1.f, 1.f, 0.4f); }

void SdlRumbleHaptics::Haptic(HapticKind kind) {
    Pulse p = PulseFor(kind);
    // None has length 0 and is skipped, since sending it would cut off a rumble already running.
    if (p.seconds > 0.f) Rumble(p.low, p.high, p.seconds);
}

void SdlRumbleHaptics::Transient(float intensity, float sharpness) {
    float low = 0, high = 0;
    Weights(intensity, sharpness, low, high);
    Rumble(low, high, 0.03f);
}

void SdlRumbleHaptics::ContinuousStart(float intensity, float sharpness, float duration) {
    continuousEnd_ = Time::unscaledTime() + duration;
    float low = 0, high = 0;
    Weights(intensity, sharpness, low, high);
    Rumble(low, high, duration);
}

void SdlRumbleHaptics::ContinuousUpdate(float intensity, float sharpness) {
    // Rumble needs a length again, so an update gets only the time left: started at 10 s for 2 s
    // and updated at 10.5 s, it runs 1.5 s more.
    float left = continuousEnd_ - Time::unscaledTime();
    if (left <= 0.f) return;
    float low = 0, high = 0;
    Weights(intensity, sharpness, low, high);
    Rumble(low, high, left);
}

void SdlRumbleHaptics::ContinuousStop() {
    // With the end at 0, a later ContinuousUpdate finds no time left and can't restart the motors.
    continuousEnd_ = 0.f;
    Rumble(0.f, 0.f, 0.f);
}

void SdlRumbleHaptics::StopAll() { ContinuousStop(); }

}  // namespace engine
