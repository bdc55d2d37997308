/*
 * Turns a reading into a needle angle and moves the needle there with a haptic. UpdateMeter and
 * Reset both store the target in _lieValue and then call NewPoint, which replaces the needle's
 * running tween with a swing whose completion starts an endless tremble.
 */
#include "minigames/liedetector/meter_behaviour.h"

#include "core/feedback/vibration_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(MeterBehaviour);

float MeterBehaviour::AngleOf(LieMeter lieMeter) {
    switch (lieMeter) {
        case LieMeter::ExtremeLiar:
            return -85.f;
        case LieMeter::Red:
            return -60.f;
        case LieMeter::Orange:
            return -38.f;
        case LieMeter::Yellow:
            return 1.f;
        case LieMeter::Lime:
            return 30.f;
        case LieMeter::Green:
            return 65.f;
        case LieMeter::Truthful:
            return 83.f;
    }
    return kRestAngle;
}

void MeterBehaviour::Reflect(engine::Fields& f) {
    f.Field("_meterPivot", _meterPivot);
}

void MeterBehaviour::UpdateMeter(LieMeter lieMeter) {
    _lieValue = AngleOf(lieMeter);
    NewPoint();
}

void MeterBehaviour::Reset() {
    // The rest equals Yellow's 1 degree, and a reset takes the same path as a reading, haptic and
    // tremble included.
    _lieValue = kRestAngle;
    NewPoint();
}

void MeterBehaviour::NewPoint() {
    Managers::VibrationManager::ContinuousHaptic(0.35f, 0.2f, 0.2f, this, true);
    auto* pivot = _meterPivot.get();
    if (!pivot) return;
    engine::GameObject* needle = pivot->gameObject();
    // The tremble loops without end, so unless cancelled it would keep turning the needle against
    // the new swing.
    engine::Tween::Cancel(needle);
    // Copied so that the callback keeps this swing's own angle: Orange swings to -38, then
    // trembles towards -35.
    const float angle = _lieValue;
    engine::Tween::RotateLocal(needle, {0.f, 0.f, angle}, kSwingSeconds)
        .SetOnComplete([needle, angle] {
            engine::Tween::RotateLocal(needle, {0.f, 0.f, angle + kTrembleDegrees}, kTrembleSeconds)
                .SetEase(engine::Ease::Shake)
                .SetLoopPingPong(-1);
        });
}

}  // namespace GameMechBehaviours::MiniGames

const engine::EnumTable&
engine::EnumNames<GameMechBehaviours::MiniGames::MeterBehaviour::LieMeter>::Get() {
    static const EnumTable table{{{"ExtremeLiar", 0},
                                  {"Red", 1},
                                  {"Orange", 2},
                                  {"Yellow", 3},
                                  {"Lime", 4},
                                  {"Green", 5},
                                  {"Truthful", 6}}};
    return table;
}
