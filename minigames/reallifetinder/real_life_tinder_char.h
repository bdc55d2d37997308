#pragma once
// A person in the queue: steps forward when the queue moves and leaves to the side the swipe
// chose; the end of the leaving animation takes the person out of the scene.
#include <string>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class Animator;
}
namespace Utilities {
class AnimEventTriggerDetector;
}

namespace GameMechBehaviours::MiniGames {

class RealLifeTinder_Char : public engine::Script {
    ENGINE_COMPONENT(RealLifeTinder_Char)
public:
    static constexpr float kStepSeconds = 0.5f;

    float leftValue = 0.f;
    float rightValue = 0.f;
    float upValue = 0.f;

    void InitChar();
    void OneStepForward(const engine::Vector3& position);
    void GoLeft() { TriggerAnimator("Left"); }
    void GoRight() { TriggerAnimator("Right"); }
    void GoUp() { TriggerAnimator("Up"); }
    void TriggerAnimator(const std::string& value);
    void DestroyThis();

    static void RegisterOperations(engine::Operations<RealLifeTinder_Char>& ops);
    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::Animator> _charAnimator;
    engine::Ref<Utilities::AnimEventTriggerDetector> _animEvent;
};

}  // namespace GameMechBehaviours::MiniGames
