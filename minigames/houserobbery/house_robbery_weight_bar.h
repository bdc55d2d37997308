/*
 * Declares a bar that fills an Image towards a given weight and keeps its running tween, so that a
 * new one can replace it.
 */
#pragma once
// A fill bar for the weight of the loot.
#include <memory>

#include "core/util/tween_wrapper.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/ui/image.h"

namespace GameMechBehaviours::MiniGames::HouseRobbery {

class HouseRobberyWeightBar : public engine::Script {
    ENGINE_COMPONENT(HouseRobberyWeightBar)
public:
    static constexpr float kFillTime = 0.1f;

    void Initialize(float weight);
    void SetWeight(float weight);
    // Going from 0.2 to 0.5, this stays 0.2 until the fill completes.
    float currentWeight() const { return _currentWeight; }

private:
    float _currentWeight = 0.f;
    std::shared_ptr<Utilities::TweenWrapper> _barTween;
    engine::Ref<engine::Image> _image;
};

}  // namespace GameMechBehaviours::MiniGames::HouseRobbery
