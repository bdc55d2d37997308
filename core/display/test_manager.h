#pragma once
// Two debug buttons with empty listeners, left in scenes to try things by hand.
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace engine {
class Animator;
class BoxCollider;
class Button;
}  // namespace engine

class TestManager : public engine::Script {
    ENGINE_COMPONENT(TestManager)
public:
    void Awake() override;
    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::Button> _button1;
    engine::Ref<engine::Button> _button2;
};

// A collectible that plays its "Collected" animation and stops colliding.
class ScoreTrigger : public engine::Script {
    ENGINE_COMPONENT(ScoreTrigger)
public:
    void Collect();
    void Reflect(engine::Fields& f) override;

    engine::Ref<engine::Animator> Animator;
    engine::Ref<engine::BoxCollider> Collider;
};
