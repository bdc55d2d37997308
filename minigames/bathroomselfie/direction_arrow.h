#pragma once
// One arrow of the strip. Once hit it turns green, lifts and fades out where it stood, leaving
// the strip to scroll on without it.
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/ui/image.h"

namespace GameMechBehaviours::MiniGames {

class DirectionArrow : public engine::Script {
    ENGINE_COMPONENT(DirectionArrow)
public:
    static constexpr float kDisappearSeconds = 0.5f;
    static constexpr float kLiftY = 150.f;

    bool IsHit() const { return _isHit; }
    void SetIsHit(bool value);
    void Disappear();

    engine::Image* image() const { return _image.get(); }

    void Awake() override;
    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::Image> _image;
    bool _isHit = false;
};

}  // namespace GameMechBehaviours::MiniGames
