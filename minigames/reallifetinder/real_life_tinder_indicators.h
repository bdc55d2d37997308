#pragma once
// The three swipe indicators (fun to the right, marry upwards, trash to the left): each grows
// and fades in with the strength of the swipe towards its side.
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace GameMechBehaviours::MiniGames {

class RealLifeTinder_IndicatorBehaviour : public engine::Script {
public:
    static constexpr float kFullScale = 1.2f;

    void Awake() override;
    void UpdateObject(float value);

    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::Transform> _objectToScale;
    engine::Ref<engine::SpriteRenderer> _objectToColor;
    engine::Color _currentColor{1.f, 1.f, 1.f, 1.f};
    float _currentValue = 0.f;
};

class RealLifeTinder_FunBehaviour : public RealLifeTinder_IndicatorBehaviour {
    ENGINE_COMPONENT(RealLifeTinder_FunBehaviour)
};

class RealLifeTinder_MarryBehaviour : public RealLifeTinder_IndicatorBehaviour {
    ENGINE_COMPONENT(RealLifeTinder_MarryBehaviour)
};

class RealLifeTinder_TrashBehaviour : public RealLifeTinder_IndicatorBehaviour {
    ENGINE_COMPONENT(RealLifeTinder_TrashBehaviour)
};

}  // namespace GameMechBehaviours::MiniGames
