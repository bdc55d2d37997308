#pragma once
// A target (its object on layer 21): its own animation says when it can be photographed by
// switching its collider with a float event, and a photo of it switches the collider off.
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace engine {
class BoxCollider;
}
namespace Utilities {
class AnimEventTriggerDetector;
}

namespace GameMechBehaviours::MiniGames {

class CheaterInspector_Capturables : public engine::Script {
    ENGINE_COMPONENT(CheaterInspector_Capturables)
public:
    static constexpr int kCapturableLayer = 21;
    static constexpr float kEnableFrom = 0.5f;

    void Start() override;
    void ColliderEnabled(float value);
    void Captured();

    engine::BoxCollider* Collider() const;

    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::BoxCollider> _collider;
    engine::Ref<Utilities::AnimEventTriggerDetector> _animEvent;
};

}  // namespace GameMechBehaviours::MiniGames
