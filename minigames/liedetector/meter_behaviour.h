#pragma once
// The lie meter: a needle that swings to the reading of each answer and then trembles about it
// for as long as the reading stands.
#include "engine/base/enum_names.h"
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace engine {
class Transform;
}

namespace GameMechBehaviours::MiniGames {

class MeterBehaviour : public engine::Script {
    ENGINE_COMPONENT(MeterBehaviour)
public:
    enum class LieMeter {
        ExtremeLiar = 0,
        Red = 1,
        Orange = 2,
        Yellow = 3,
        Lime = 4,
        Green = 5,
        Truthful = 6
    };

    static constexpr float kSwingSeconds = 0.2f;
    static constexpr float kTrembleDegrees = 3.f;
    static constexpr float kTrembleSeconds = 0.35f;
    // The needle's rest, where no reading names an angle.
    static constexpr float kRestAngle = 1.f;

    // Degrees for the reading; any value outside the table reads as the rest.
    static float AngleOf(LieMeter lieMeter);

    void UpdateMeter(LieMeter lieMeter);
    void NewPoint();
    void Reset();

    float LieValue() const { return _lieValue; }
    engine::Transform* Pivot() const { return _meterPivot.get(); }

    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::Transform> _meterPivot;
    float _lieValue = kRestAngle;
};

}  // namespace GameMechBehaviours::MiniGames

template <>
struct engine::EnumNames<GameMechBehaviours::MiniGames::MeterBehaviour::LieMeter> {
    static const EnumTable& Get();
};
