#pragma once
// A light that keeps changing to a random colour, one second a colour, until the first date
// of its level is won or lost (IsFinished).
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace engine {
class Light;
}

namespace GameMechBehaviours::MiniGames {

class DiscoLightBehaviour : public engine::Script {
    ENGINE_COMPONENT(DiscoLightBehaviour)
public:
    static constexpr float kColorSeconds = 1.f;

    engine::Ref<engine::Light> DiscoLight;
    bool IsFinished = false;

    void Update() override;

    void Reflect(engine::Fields& f) override;
};

}  // namespace GameMechBehaviours::MiniGames
