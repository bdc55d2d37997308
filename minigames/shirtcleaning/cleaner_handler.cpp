/*
 * Turns finger-down and finger-up events into painting, particles and haptics for one tool. A
 * spray press runs EmitLoop, which puffs and then schedules itself again through a delayed tween;
 * a brush press switches steady emission on, and Update refreshes the haptic from the drag speed.
 * The _loop flag reads backwards: true means the repeat is stopped. Start subscribes to the input
 * manager and Dispose undoes that.
 */
#include "minigames/shirtcleaning/cleaner_handler.h"

#include <algorithm>
#include <cmath>

#include "core/feedback/vibration_manager.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/haptics/haptics.h"
#include "engine/tween/tween.h"

namespace engine {
const EnumTable& EnumNames<GameMechBehaviours::MiniGames::CleanerHandler::Cleaner>::Get() {
    static const EnumTable t{{{"Spray", 0}, {"Brush", 1}}};
    return t;
}
}  // namespace engine

namespace GameMechBehaviours::MiniGames {

using Managers::VibrationManager;

ENGINE_REGISTER_COMPONENT(CleanerHandler);

void CleanerHandler::RegisterOperations(engine::Operations<CleanerHandler>& ops) {
    ops.Add("OnSelected", &CleanerHandler::OnSelected);
    ops.Add("OnReleased", &CleanerHandler::OnReleased);
    ops.Add("Dispose", &CleanerHandler::Dispose);
    ops.Add("EmitParticle", &CleanerHandler::EmitParticle);
    ops.Add("TriggerEmission", &CleanerHandler::TriggerEmission);
}

void CleanerHandler::Reflect(engine::Fields& f) {
    f.Field("_cleanerType", _cleanerType);
    f.Field("_particles", _particles);
    f.Field("_painter", _painter);
    f.Field("_inputManager", _inputManager);
}

void CleanerHandler::Start() {
    if (ShirtCleaningInputManager* input = _inputManager.get()) {
        input->OnSelected.Add(this, &CleanerHandler::OnSelected);
        input->OnReleased.Add(this, &CleanerHandler::OnReleased);
        // Lets Dispose remove the handlers only if Start added them, and only once.
        _subscribed = true;
    }
    if (_cleanerType != Cleaner::Brush) return;
    // Earlier haptics are stopped before StartBrushing; the other way round would cut off the
    // brush's own.
    VibrationManager::StopContinuousHaptic();
    VibrationManager::StopAllHaptics();
    StartBrushing();
}

void CleanerHandler::SetPainter(bool on) {
    if (auto* painter = _painter.get()) painter->set_enabled(on);
}

void CleanerHandler::StartBrushing() {
    _continuousPlaying = true;
    SetPainter(true);
    _loop = false;
    TriggerEmission(true);
}

void CleanerHandler::OnSelected() {
    if (_cleanerType == Cleaner::Brush) {
        StartBrushing();
        return;
    }
    SetPainter(true);
    _continuousPlaying = true;
    // Must be false before EmitParticle, or EmitLoop would puff once and return without scheduling
    // the next puff.
    _loop = false;
    EmitParticle(true);
}

void CleanerHandler::OnReleased() {
    VibrationManager::StopContinuousHaptic();
    VibrationManager::StopAllHaptics();
    CancelRepeat();
    _continuousPlaying = false;
    SetPainter(false);
    _loop = true;
    // Only the brush has steady emission to switch off; the spray's particles come in single
    // bursts from Emit.
    if (_cleanerType == Cleaner::Brush) TriggerEmission(false);
}

void CleanerHandler::Dispose() {
    VibrationManager::StopContinuousHaptic();
    VibrationManager::StopAllHaptics();
    if (ShirtCleaningInputManager* input = _inputManager.get(); input && _subscribed) {
        input->OnSelected.Remove(this, &CleanerHandler::OnSelected);
        input->OnReleased.Remove(this, &CleanerHandler::OnReleased);
    }
    _subscribed = false;
    SetPainter(false);
    _loop = true;
    CancelRepeat();
    if (_cleanerType == Cleaner::Brush) TriggerEmission(false);
}

// The argument is ignored, so false puffs too. While _loop is true, as it is before the first
// press, the call gives one puff and no repeat.
void CleanerHandler::EmitParticle(bool) {
    EmitLoop();
}

void CleanerHandler::EmitLoop() {
    InnerEmitter();
    if (_loop) return;
    // Bound to the tool, so a repeat never outlives it.
    engine::Ref<CleanerHandler> self(this);
    // Each pass schedules just one more, so a finger held from 0 s puffs at about 0, 0.5 and 1 s.
    // The id is kept so that CancelRepeat can stop the pending call.
    _id = engine::Tween::DelayedCall(gameObject(), kRepeatSeconds, [self] {
              CleanerHandler* tool = self.get();
              if (!tool) return;
              // This call has already fired, so its id is cleared before EmitLoop stores the next
              // one.
              tool->_id = 0;
              if (!tool->_loop) tool->EmitLoop();
          }).uniqueId();
}

void CleanerHandler::InnerEmitter() {
    VibrationManager::ContinuousHaptic(kSprayIntensity, kSpraySharpness, kSprayDuration, this,
                                       true);
    if (auto* painter = _painter.get()) painter->HitNow();
    for (const auto& ps : _particles)
        if (auto* p = ps.get()) p->Emit(kPuffParticles);
}

void CleanerHandler::TriggerEmission(bool value) {
    // Only true touches the haptic; OnReleased and Dispose stop it themselves before they pass
    // false.
    if (value)
        VibrationManager::ContinuousHaptic(kBrushIntensity, kBrushSharpness, kBrushDuration, this,
                                           true);
    for (const auto& ps : _particles)
        if (auto* p = ps.get()) p->emission.enabled = value;
}

void CleanerHandler::CancelRepeat() {
    if (_id) engine::Tween::Cancel(_id);
    _id = 0;
}

void CleanerHandler::Update() {
    if (_cleanerType != Cleaner::Brush) return;
    const float deltaX = _inputManager ? _inputManager->DeltaX : 0.f;
    // Direction is dropped and speed capped at 40, while a still finger counts as 1. A DeltaX of
    // -60 gives sharpness 1, 10 gives 0.25 and 0 gives 1 / 40 = 0.025.
    float d = std::min(std::abs(deltaX), kMaxDeltaX);
    if (d == 0.f) d = 1.f;
    _deltaX = d;
    if (_continuousPlaying) engine::Haptics::ContinuousUpdate(kBrushIntensity, d / kMaxDeltaX);
}

}  // namespace GameMechBehaviours::MiniGames
