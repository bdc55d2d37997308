#pragma once
// The bar of collected peeking time. Each new weight slides the fill there in a tenth of a
// second; a slide still running is finished first, so the next one starts from its target.
#include <memory>

#include "core/util/tween_wrapper.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/ui/image.h"

namespace GameMechBehaviours::MiniGames {

class PeekerCheatBar : public engine::Script {
    ENGINE_COMPONENT(PeekerCheatBar)
public:
    static constexpr float kSlideSeconds = 0.1f;

    void Initialize(float weight);
    void SetWeight(float weight);

    float currentWeight() const { return _currentWeight; }
    engine::Image* image() const { return _image.get(); }

private:
    engine::Ref<engine::Image> _image;
    float _currentWeight = 0.f;
    std::shared_ptr<Utilities::TweenWrapper> _barTween;
};

}  // namespace GameMechBehaviours::MiniGames
