#pragma once
// One fighter's bar of 100 points. A blow lowers the target at once and slides the fill there in
// a quarter of a second; a second blow during the slide carries on from the value shown.
#include <memory>

#include "core/util/tween_wrapper.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"

namespace GameMechBehaviours::MiniGames::MoneySlap {

class HealthBar : public engine::Script {
    ENGINE_COMPONENT(HealthBar)
public:
    static constexpr float kFullHealth = 100.f;
    static constexpr float kSlideSeconds = 0.25f;

    // Shows `headshot` in the portrait when one is given; null keeps the authored one.
    void Initialize(engine::Sprite* headshot);
    // True when the bar is empty after the blow.
    bool TakeDamage(float damage);
    // Whether a blow of `damage` would leave some health.
    bool CanTakeDamage(float damage) const { return _newHealth - damage > 0.f; }
    void Dispose();

    float health() const { return _health; }
    float newHealth() const { return _newHealth; }
    engine::Image* image() const { return _image.get(); }
    engine::Image* headPortrait() const { return _headPortrait.get(); }

    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::Image> _image;
    engine::Ref<engine::Image> _headPortrait;
    float _health = kFullHealth;
    float _newHealth = kFullHealth;
    std::shared_ptr<Utilities::TweenWrapper> _tween;
};

}  // namespace GameMechBehaviours::MiniGames::MoneySlap
