/*
 * Keeps a noise value and shows it as a needle angle, a warning trigger and the alpha of an image.
 * A change enters through UpdateTheBarRotation, which stores the new value and lets MoveBar tween
 * the bar to the matching angle. _valueChanging is the gate between them: an accepted change
 * closes it and the end of the tween opens it. The fail test also waits for that end, so a loud
 * value counts when the needle arrives, not when the step is made.
 */
#include "minigames/onenightescaper/noise_meter_behaviour.h"

#include <algorithm>

#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(NoiseMeterBehaviour);

void NoiseMeterBehaviour::Reflect(engine::Fields& f) {
    f.Field("Animator", Animator);
    f.Field("BarRectTransform", BarRectTransform);
    f.Field("WarningImage", WarningImage);
    f.Field("_rotationOffset", _rotationOffset);
}

bool NoiseMeterBehaviour::InWarningWindow(float v) {
    // The last window reaches far past the full meter: every loud value warns.
    return (v > 0.6f && v < 0.7f) || (v > 0.7f && v < 0.8f) || (v > 0.85f && v < 95.0f);
}

bool NoiseMeterBehaviour::CheckForWarn() const {
    return InWarningWindow(_currentPercentage);
}

void NoiseMeterBehaviour::Disable() {
    _enabled = false;
}

void NoiseMeterBehaviour::UpdateTheBarRotation(float changeOfValue) {
    if (!_enabled) return;
    engine::RectTransform* bar = BarRectTransform.get();
    const bool increase = changeOfValue > 0.f;
    if (increase) {
        _valueChanging = false;
        // MoveBar will not start while the bar is tweening, so the running tween has to go first.
        if (bar) engine::Tween::Cancel(bar->gameObject());
    }
    if (_valueChanging) return;

    // Kept at 0: below it the next steps would only pay back the deficit, silently.
    _currentPercentage = std::max(0.f, _currentPercentage + changeOfValue);
    _valueChanging = true;
    _barSpeed = increase ? kIncreaseTime : kDecreaseTime;
    if (!(_currentPercentage > 0.f)) return;

    // With an offset of 75, a value of 0.25 gives 37.5 degrees, 0.5 gives 0 and 1 gives -75.
    // Beyond 1 the needle stays put though the value keeps growing.
    MoveBar(engine::Mathf::Lerp(_rotationOffset, -_rotationOffset,
                                engine::Mathf::Clamp01(_currentPercentage)));

    if (auto* animator = Animator.get()) {
        if (increase && InWarningWindow(_currentPercentage))
            animator->SetTrigger("Warn");
        else
            animator->ResetTrigger("Warn");
    }
    TweenWarningImage();
}

void NoiseMeterBehaviour::MoveBar(float angle) {
    engine::RectTransform* bar = BarRectTransform.get();
    if (!bar) {
        // With no bar there is no tween to open the gate again, so it is opened here.
        _valueChanging = false;
        return;
    }
    if (engine::Tween::IsTweening(bar->gameObject())) return;
    if (!_barAngleRead) {
        _barAngle = bar->localEulerAngles().z;
        // An angle read as 285 becomes -75, the same range as the targets, so the needle does not
        // sweep the long way round.
        if (_barAngle > 180.f) _barAngle -= 360.f;
        _barAngleRead = true;
    }
    engine::Ref<engine::RectTransform> ref(bar);
    engine::Ref<NoiseMeterBehaviour> self(this);
    engine::Tween::Value(bar->gameObject(), _barAngle, angle, _barSpeed)
        .SetOnUpdate([self, ref](float z) {
            // Tracks the shown angle, so a movement that follows a cancelled one starts where the
            // needle stands.
            if (auto* m = self.get()) m->_barAngle = z;
            if (auto* b = ref.get()) {
                engine::Vector3 e = b->localEulerAngles();
                b->set_localEulerAngles({e.x, e.y, z});
            }
        })
        .SetOnComplete([self] {
            auto* m = self.get();
            if (!m) return;
            if (m->_currentPercentage > kFailValue && m->_enabled) {
                // Cleared before the event goes out, so listeners already see the meter as
                // disabled.
                m->_enabled = false;
                m->OnFail.Raise();
            }
            m->_valueChanging = false;
        });
}

void NoiseMeterBehaviour::TweenWarningImage() {
    engine::Image* image = WarningImage.get();
    if (!image || engine::Tween::IsTweening(image->gameObject())) return;
    engine::Color to = image->color();
    // 0.5 gives alpha 0, 0.75 gives 0.5 and 1 gives 1.
    to.a = engine::Mathf::Clamp01((_currentPercentage - 0.5f) * 2.f);
    engine::Ref<engine::Image> ref(image);
    engine::Tween::Value(image->gameObject(), image->color(), to, kWarningTime)
        .SetOnUpdate([ref](engine::Color c) {
            if (auto* i = ref.get()) i->set_color(c);
        });
}

}  // namespace GameMechBehaviours::MiniGames
