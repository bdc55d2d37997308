/*
 * Gates and times haptics through one static state. One-shot and repeated requests go through
 * Claim, which checks the player's switch, compares priorities and starts a tween that closes the
 * claim later; only then does a haptic play. A repeat adds two more tweens: an endless loop that
 * plays the pulses and a delayed call that stops it. The wrappers kept in the state are how a
 * later request or ReleaseVibration reaches those tweens, so a new tween has to be stored there.
 */
#include "core/feedback/vibration_manager.h"

#include <optional>

#include "core/game/assets_manager.h"
#include "core/game/game_data_manager.h"
#include "core/util/l_tween_extension.h"
#include "core/util/random.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/core/statics.h"
#include "engine/haptics/haptics.h"
#include "engine/tween/tween.h"

namespace Managers {
namespace {

using Wrapper = std::shared_ptr<Utilities::TweenWrapper>;

struct State {
    // Priority of the open claim. The -1 for none lies below the lowest priority, 1, so any
    // request beats it.
    int _androidVibrating = -1;
    // The loop that plays a repeat's pulses; _delayWrapper holds the call that stops it.
    Wrapper _triggerWrapper;
    // The window tween, whose completion sets the claim back to -1.
    Wrapper _androidDelayWrapper;
    Wrapper _delayWrapper;
    Wrapper _continuousTransientWrapper;
    Wrapper _continuousTransientDelayWrapper;
    float _sharpness = 0.f;
    float _intensity = 0.f;
};

State& S() {
    static State s;
    return s;
}

ENGINE_STATIC_RESET([] { S() = State{}; });

// The timers live on the scene's asset owner; without one they stand alone rather than not run.
engine::GameObject* TimerOwner() {
    AssetsManager* assets = AssetsManager::Instance();
    return assets ? assets->gameObject() : nullptr;
}

void CancelIfSet(const Wrapper& wrapper, bool callOnComplete) {
    if (wrapper) wrapper->Cancel(callOnComplete);
}

// A window that died with its owner never closed its claim; it must not block haptics for good.
int OpenClaim() {
    State& s = S();
    if (s._androidVibrating != -1 && s._androidDelayWrapper) {
        auto id = s._androidDelayWrapper->uniqueId();
        // A tween that vanished never ran its completion; without this reset a claim of 2 would go
        // on dropping plain and typed requests.
        if (!id || !engine::Tween::IsTweening(*id)) s._androidVibrating = -1;
    }
    return s._androidVibrating;
}

}  // namespace

bool VibrationManager::IsVibrateEnabled() {
    // HasInstance comes first, so without saved data the answer is simply false.
    return GameDataManager::HasInstance() && GameDataManager::IsVibrateEnabled();
}

int VibrationManager::androidVibrating() {
    return S()._androidVibrating;
}

bool VibrationManager::Claim(int priority, float windowSeconds) {
    if (!IsVibrateEnabled()) return false;
    // Equal priority loses too: while a typed claim (2) is open, another typed request is dropped
    // but a transient (3) gets through.
    if (OpenClaim() >= priority) return false;
    State& s = S();
    s._androidVibrating = priority;
    // Left running, the old window would close the new claim early; cancelled with its callback,
    // it would reset the claim just stored.
    CancelIfSet(s._androidDelayWrapper, false);
    engine::GameObject* owner = TimerOwner();
    auto& window = engine::Tween::Value(owner, 0.f, 1.f, windowSeconds)
                       .SetIgnoreTimeScale(true)
                       .SetOnComplete([] { S()._androidVibrating = -1; });
    s._androidDelayWrapper = Utilities::LTweenExtension::GetWrapped(window, owner);
    return true;
}

void VibrationManager::Vibrate() {
    if (!Claim(kPlainPriority, kWindowSeconds)) return;
    engine::Haptics::Vibrate();
}

void VibrationManager::Vibrate(HapticKind hapticType) {
    if (!Claim(kTypedPriority, kWindowSeconds)) return;
    engine::Haptics::Haptic(hapticType);
}

void VibrationManager::TransientVibration(float intensity, float sharpness) {
    if (!Claim(kTransientPriority, kWindowSeconds)) return;
    engine::Haptics::Transient(intensity, sharpness);
}

void VibrationManager::TriggerVibration(HapticKind hapticType, float seconds,
                                        float vibrateAmountForSecond, bool ignoreTimeScale) {
    if (!Claim(kRepeatedPriority, seconds)) return;
    StartRepeat(std::make_shared<std::vector<HapticKind>>(1, hapticType), false, seconds,
                vibrateAmountForSecond, ignoreTimeScale);
}

void VibrationManager::TriggerVibration(const std::vector<HapticKind>& hapticType, float seconds,
                                        bool isRandom, float vibrateAmountForSecond,
                                        bool ignoreTimeScale) {
    // Nothing to pick from: nothing to claim a window for.
    if (hapticType.empty()) return;
    if (!Claim(kRepeatedPriority, seconds)) return;
    // The list is copied to the heap because pulses play after this call has returned, when the
    // caller's vector may be gone.
    StartRepeat(std::make_shared<std::vector<HapticKind>>(hapticType), isRandom, seconds,
                vibrateAmountForSecond, ignoreTimeScale);
}

// Expects the claim to be taken and `kinds` to be non-empty, as the in-order walk divides by its
// size. Five a second for 1 s gives an interval of 0.2 s and pulses at 0, 0.2, 0.4, 0.6, 0.8 and
// 1.0 s.
void VibrationManager::StartRepeat(std::shared_ptr<std::vector<HapticKind>> kinds, bool isRandom,
                                   float seconds, float vibrateAmountForSecond,
                                   bool ignoreTimeScale) {
    State& s = S();
    // Earlier timers go without their callbacks: the old stop would reset the claim the caller has
    // just taken, and the old loop would play one more pulse.
    CancelIfSet(s._triggerWrapper, false);
    CancelIfSet(s._delayWrapper, false);

    // A rate of zero or less would never loop; play at the start and the end only.
    const float interval = vibrateAmountForSecond > 0.f ? 1.f / vibrateAmountForSecond : seconds;
    // Shared, because both tween callbacks get their own copy of `play` and must advance the same
    // position.
    auto counter = std::make_shared<int>(0);
    // The stop lands where the last loop ends: a pulse that close to the one before would break
    // the rate (two in one frame), so it gives way.
    auto lastPlay = std::make_shared<std::optional<float>>();
    auto now = [ignoreTimeScale] {
        return ignoreTimeScale ? engine::Time::unscaledTime() : engine::Time::time();
    };
    auto play = [kinds, isRandom, counter, lastPlay, now, interval] {
        const float at = now();
        // At an interval of 0.2 s, a pulse less than 0.05 s after the last is dropped. Returning
        // before the pick leaves the list position and the random sequence untouched.
        if (*lastPlay && at - **lastPlay < 0.25f * interval) return;
        *lastPlay = at;
        const int count = static_cast<int>(kinds->size());
        const int index = isRandom ? Utilities::Random::Range(0, count) : (*counter)++ % count;
        engine::Haptics::Haptic((*kinds)[static_cast<size_t>(index)]);
    };
    engine::GameObject* owner = TimerOwner();
    // Completion fires after every loop, so `play` runs at the start and then once per interval
    // until the tween is cancelled.
    auto& repeat = engine::Tween::Value(owner, 0.f, 1.f, interval)
                       .SetIgnoreTimeScale(ignoreTimeScale)
                       .SetLoopCount(-1)
                       .SetOnCompleteOnRepeat(true)
                       .SetOnStart(play)
                       .SetOnComplete(play);
    s._triggerWrapper = Utilities::LTweenExtension::GetWrapped(repeat, owner);

    // Cancelling the loop with its callback gives the closing pulse. Three a second for 0.5 s
    // plays at 0 and 0.33 s, and the stop adds one at 0.5 s.
    auto& stop = engine::Tween::DelayedCall(owner, seconds, [] {
                     State& st = S();
                     st._androidVibrating = -1;
                     CancelIfSet(st._triggerWrapper, true);
                 }).SetIgnoreTimeScale(ignoreTimeScale);
    s._delayWrapper = Utilities::LTweenExtension::GetWrapped(stop, owner);
}

void VibrationManager::ContinuousHaptic(float, float, float, engine::Component*, bool) {
    if (!IsVibrateEnabled()) return;
}

void VibrationManager::UpdateContinuousHaptic(float intensity, float sharpness, float, bool) {
    engine::Haptics::ContinuousUpdate(intensity, sharpness);
}

void VibrationManager::StopContinuousHaptic() {
    if (!IsVibrateEnabled()) return;
}

void VibrationManager::StopAllHaptics() {
    if (!IsVibrateEnabled()) return;
    // Only the device is told; the claim and the timers stay, so a running repeat goes on with its
    // next pulse.
    engine::Haptics::StopAll();
}

void VibrationManager::ReleaseVibration() {
    State& s = S();
    CancelIfSet(s._androidDelayWrapper, false);
    s._androidVibrating = -1;
    // Runs the stop's callback, which cancels the loop with its last pulse. StopAll has to stay at
    // the end so that it comes after that pulse.
    CancelIfSet(s._delayWrapper, true);
    CancelIfSet(s._triggerWrapper, true);
    CancelIfSet(s._continuousTransientWrapper, false);
    CancelIfSet(s._continuousTransientDelayWrapper, false);
    engine::Haptics::StopAll();
}

void VibrationManager::ManifestAdder() {
    engine::Haptics::Vibrate();
}

}  // namespace Managers
