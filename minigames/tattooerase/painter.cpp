/*
 * Moves a tattoo tool through its life: Initialize slides it in and only then listens to the
 * input, presses and releases start and stop the painting, and Dispose slides it out and reports
 * back after a delay. While held, Update hits and emits every frame, and a chain of delayed calls
 * does so every half second. The slide and chain callbacks hold an engine::Ref and look it up
 * again, so they do nothing once the painter is gone.
 */
#include "minigames/tattooerase/painter.h"

#include "core/feedback/vibration_manager.h"
#include "core/util/l_tween_extension.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "minigames/tattooerase/tattoo_erase_input_manager.h"

const engine::EnumTable&
engine::EnumNames<GameMechBehaviours::MiniGames::TattooErase::PainterType>::Get() {
    static const EnumTable table{{{"Eraser", 0}, {"Pen", 1}}};
    return table;
}

namespace GameMechBehaviours::MiniGames::TattooErase {

ENGINE_REGISTER_COMPONENT(Painter);

using Managers::VibrationManager;

void Painter::Reflect(engine::Fields& f) {
    f.Field("_cleanerType", _cleanerType);
    f.Field("_painter", _painter);
    f.Field("_particles", _particles);
}

void Painter::Brush(bool on) {
    if (_painter) _painter->set_enabled(on);
}

void Painter::Unsubscribe() {
    if (auto* input = _inputManager.get()) {
        input->OnSelected.Remove(this, &Painter::OnSelected);
        input->OnReleased.Remove(this, &Painter::OnReleased);
    }
}

void Painter::Initialize(InputManager* inputManager, std::function<void()> onComplete) {
    _inputManager = engine::Ref<InputManager>(inputManager);
    Brush(false);
    // A report still waiting from an earlier Dispose must not arrive after the tool is back.
    if (_delayTween) _delayTween->Cancel(false);
    const float z = transform()->localPosition().z;
    engine::Ref<Painter> self(this);
    // Relative to the present z: from -20 it ends at 0, while Dispose goes to a fixed 60.
    auto& slide = engine::Tween::MoveLocalZ(gameObject(), z + kSlideDistance, kSlideTime)
                      .SetEase(engine::Ease::OutBack)
                      .SetOnComplete([self, onComplete] {
                          Painter* p = self.get();
                          if (!p) return;
                          if (auto* input = p->_inputManager.get()) {
                              // Keeps a second Initialize from subscribing the handlers twice.
                              p->Unsubscribe();
                              input->OnSelected.Add(p, &Painter::OnSelected);
                              input->OnReleased.Add(p, &Painter::OnReleased);
                          }
                          p->_initialized = true;
                          p->Brush(true);
                          if (onComplete) onComplete();
                      });
    _moveTween = Utilities::LTweenExtension::GetWrapped(slide, gameObject());
}

void Painter::OnSelected() {
    if (!_initialized) return;
    Brush(true);
    _holded = true;
    _loop = false;
    EmitParticle(true);
}

void Painter::OnReleased() {
    VibrationManager::StopContinuousHaptic();
    VibrationManager::StopAllHaptics();
    // The pending call is cancelled and _loop set before EmitParticle runs, or that would start a
    // new chain.
    if (_tween) _tween->Cancel(false);
    Brush(false);
    _holded = false;
    _loop = true;
    EmitParticle(false);
}

void Painter::EmitParticle(bool) {
    // The eraser also emits right here, on press and release alike; the pen only starts the chain.
    switch (_cleanerType) {
        case PainterType::Eraser:
            InnerEmitter();
            EmitLoop();
            break;
        case PainterType::Pen:
            EmitLoop();
            break;
    }
}

// _loop works as a stop flag: true ends the chain. Otherwise each call emits and books the next,
// so a hold of 1.2 seconds gets chained bursts at 0.5 and 1.0.
void Painter::EmitLoop() {
    if (_loop) return;
    engine::Ref<Painter> self(this);
    auto& call = engine::Tween::DelayedCall(gameObject(), kEmitInterval, [self] {
        if (Painter* p = self.get()) {
            p->InnerEmitter();
            p->EmitLoop();
        }
    });
    _tween = Utilities::LTweenExtension::GetWrapped(call, gameObject());
}

void Painter::InnerEmitter() {
    if (_painter) _painter->HitNow();
    for (auto& ps : _particles)
        if (ps) ps->Emit(kParticlesPerEmit);
}

void Painter::Update() {
    if (!_initialized || !_holded) return;
    InnerEmitter();
    VibrationManager::Vibrate();
}

void Painter::Dispose(float delay, std::function<void()> onComplete) {
    OnReleased();
    VibrationManager::StopContinuousHaptic();
    VibrationManager::StopAllHaptics();
    Unsubscribe();
    Brush(false);
    _loop = true;
    _initialized = false;
    _holded = false;
    if (_tween) _tween->Cancel(false);
    // Stops a slide-in still under way, so two tweens don't pull at the same z.
    if (_moveTween) _moveTween->Cancel(false);
    engine::Ref<Painter> self(this);
    auto& slide =
        engine::Tween::MoveLocalZ(gameObject(), kSlideOutZ, kSlideTime)
            .SetEase(engine::Ease::InBack)
            .SetOnComplete([self, delay, onComplete] {
                // If the painter is gone by now, onComplete never runs. Otherwise it comes after
                // the 0.5-second slide plus the delay, 0.51 seconds by default.
                Painter* p = self.get();
                if (!p) return;
                auto& call = engine::Tween::DelayedCall(p->gameObject(), delay, [onComplete] {
                    if (onComplete) onComplete();
                });
                p->_delayTween = Utilities::LTweenExtension::GetWrapped(call, p->gameObject());
            });
    _moveTween = Utilities::LTweenExtension::GetWrapped(slide, gameObject());
    EmitParticle(false);
}

void Painter::TriggerEmission(bool value) {
    if (value) VibrationManager::ContinuousHaptic(0.45f, 0.13f, 99.f, this);
    for (auto& ps : _particles) {
        if (!ps) continue;
        // Switches the systems' own steady emission, apart from the bursts InnerEmitter asks for.
        ps->emission.enabled = value;
    }
}

void Painter::OnDestroy() {
    Unsubscribe();
}

}  // namespace GameMechBehaviours::MiniGames::TattooErase
