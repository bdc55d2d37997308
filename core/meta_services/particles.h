#pragma once
// The sparkle shown when a wheel stops: it hides itself 3.5 s after every time it is shown, on
// unscaled time since the wheel runs with the game stood still.
#include <memory>

#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace Utilities {
class TweenWrapper;
}

namespace GameMechBehaviours::MicroGames {

class Particles : public engine::Script {
    ENGINE_COMPONENT(Particles)
public:
    static constexpr float kShowSeconds = 3.5f;
    void OnEnable() override;

private:
    std::shared_ptr<Utilities::TweenWrapper> _delayTween;
};

}  // namespace GameMechBehaviours::MicroGames
