/*
 * Scales a wheel in and out and runs its spin. RotateWheel draws a stop and calls Spin, whose
 * tween turns the disc and lets OnRotationUpdate tick the haptics; at the end the chosen slice
 * presents itself and then calls back to CallRotateComplete, which raises OnTurnComplete.
 * rotateStarted is set from the start of the spin until that last step, so a new spin is refused
 * while the slice is still being shown. All tweens run on unscaled time.
 */
#include "core/meta_services/wheel.h"

#include "core/feedback/vibration_manager.h"
#include "core/meta_services/slice.h"
#include "core/util/l_tween_extension.h"
#include "core/util/random.h"
#include "core/util/tween_wrapper.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MicroGames {

ENGINE_REGISTER_COMPONENT(Wheel);

void Wheel::Reflect(engine::Fields& f) {
    f.Field("WheelObject", WheelObject);
    f.Field("Slices", Slices);
    f.Field("Particles", Particles);
}

Slice* Wheel::SelectedSlice() const {
    return _selectedSlice.get();
}

void Wheel::ScaleToZero() {
    if (_scaleTween) _scaleTween->Cancel();
    _scaleTween = Utilities::LTweenExtension::GetWrapped(
        engine::Tween::Scale(gameObject(), engine::Vector3(0.f), 0.00001f).SetIgnoreTimeScale(true),
        gameObject());
    // Set directly as well, so the wheel is already at zero before the tween takes its first step.
    transform()->set_localScale(engine::Vector3(0.f));
}

void Wheel::Activate(std::function<void()> action) {
    gameObject()->SetActive(true);
    // A shrink still running would pull the scale against this growth.
    if (_scaleTween) _scaleTween->Cancel();
    engine::Ref<Wheel> self(this);
    _scaleTween = Utilities::LTweenExtension::GetWrapped(
        engine::Tween::Scale(gameObject(), engine::Vector3(1.f), kScaleSeconds)
            .SetIgnoreTimeScale(true)
            .SetOnComplete([self, action = std::move(action)] {
                if (auto* w = self.get()) {
                    // Off and on, so the pointer rays see the grown collider.
                    if (auto* box = w->GetComponent<engine::BoxCollider>()) {
                        box->set_enabled(false);
                        box->set_enabled(true);
                    }
                }
                // Outside the check above, so the caller's action runs even if the wheel itself is
                // gone.
                if (action) action();
            }),
        gameObject());
}

void Wheel::Deactivate(std::function<void()> action) {
    if (_scaleTween) _scaleTween->Cancel();
    engine::Ref<Wheel> self(this);
    _scaleTween = Utilities::LTweenExtension::GetWrapped(
        engine::Tween::Scale(gameObject(), engine::Vector3(0.f), kScaleSeconds)
            .SetIgnoreTimeScale(true)
            .SetOnComplete([self, action = std::move(action)] {
                // Hidden only after the shrink has finished, or the player would not see it.
                if (auto* w = self.get()) w->gameObject()->SetActive(false);
                if (action) action();
            }),
        gameObject());
}

void Wheel::RotateWheel() {
    if (rotateStarted) return;
    const int r = Utilities::Random::Range(0, 6);
    // Turning by r sixths brings up the slices in reverse order: r = 2 stops on Slices[4], and the
    // modulo turns the 6 from r = 0 into index 0. With any other number of slices the disc still
    // spins, but no slice is presented.
    Spin(r, Slices.size() == 6 ? Slices[(6 - r) % 6].get() : nullptr);
}

// Does not check that stop lies at r sixths; the caller must pass a matching pair, or the wheel
// pays a slice other than the one it points to.
void Wheel::Spin(int r, Slice* stop) {
    if (rotateStarted) return;
    const int turns = Utilities::Random::Range(2, 5);
    rotateStarted = true;
    _selectedSlice = stop;
    // The rest angle of -30 written as an angle between 0 and 360, the form OnRotationUpdate
    // compares with.
    _lastRotZ = 330.f;
    if (_rotateTween) _rotateTween->Cancel();
    auto* disc = WheelObject.get();
    if (!disc) disc = gameObject();
    // A slice reaches 30 degrees to each side of its middle, so a jitter of 22.5 stays at least
    // 7.5 degrees away from its edges.
    const float j = Utilities::Random::Range(-kJitter, kJitter);
    // With r = 2, 3 turns and a jitter of 10 this is -30 - (10 + 1080 + 120) = -1240. It is
    // counted from the rest angle and not from where the disc stands, so the jitter of earlier
    // spins does not add up.
    _targetAngle =
        kRestAngle - (j + 360.f * static_cast<float>(turns) + 60.f * static_cast<float>(r));
    const engine::Vector3 start = disc->transform()->localEulerAngles();
    engine::Ref<engine::GameObject> discRef(disc);
    engine::Ref<Wheel> self(this);
    _rotateTween = Utilities::LTweenExtension::GetWrapped(
        engine::Tween::Value(disc, start.z, _targetAngle, kSpinSeconds)
            .SetEase(engine::Ease::OutExpo)
            .SetIgnoreTimeScale(true)
            .SetOnUpdate([discRef, start, self](float z) {
                if (auto* d = discRef.get())
                    d->transform()->set_localEulerAngles({start.x, start.y, z});
                if (auto* w = self.get()) w->OnRotationUpdate();
            })
            .SetOnComplete([self] {
                auto* w = self.get();
                if (!w) return;
                if (auto* p = w->Particles.get()) p->SetActive(true);
                // Handed to the slice, so the turn counts as complete only after the slice has
                // gone back; without a slice it runs at once.
                auto done = [self] {
                    if (auto* wheel = self.get()) wheel->CallRotateComplete();
                };
                if (auto* slice = w->_selectedSlice.get())
                    slice->OnSelected(done);
                else
                    done();
            }),
        disc);
}

void Wheel::OnRotationUpdate() {
    auto* disc = WheelObject.get();
    if (!disc) disc = gameObject();
    float a = disc->transform()->localEulerAngles().z;
    // The disc turns toward smaller angles, so a larger reading is taken as having passed zero:
    // from 5 to 352, a becomes -8 and the step is 13 degrees, one tick.
    if (a > _lastRotZ) a -= 360.f;
    const int ticks = static_cast<int>((_lastRotZ - a) / 10.f);
    for (int i = 0; i < ticks; ++i) Managers::VibrationManager::Vibrate(HapticKind::MediumImpact);
    // Smaller steps leave _lastRotZ alone and so add up: three steps of 4 degrees give one tick at
    // the third. Without this the slow end of the spin would not tick.
    if (_lastRotZ - a >= 10.f) {
        _lastRotZ = a;
        // Brings the stored angle back above zero for the next comparison, as -8 becomes 352.
        if (_lastRotZ <= 0.f) _lastRotZ += 360.f;
    }
}

void Wheel::CallRotateComplete() {
    time = 0.f;
    // Cleared before the event is raised, so a listener can start the next spin from its handler.
    rotateStarted = false;
    OnTurnComplete.Raise();
}

}  // namespace GameMechBehaviours::MicroGames
