#pragma once
// The wheel spun for a rewarded ad. Its main slice (the first) can carry one of the minigame's
// locked items; while it does, a spin always stops there.
#include "core/meta_services/wheel.h"

namespace engine {
class Animator;
class Sprite;
}  // namespace engine

namespace GameMechBehaviours::MicroGames {

class RewardedWheel : public Wheel {
    ENGINE_COMPONENT(RewardedWheel)
public:
    void RotateWheel() override;
    void SetRewObject(engine::Sprite* sprite);
    void SetRewObject(engine::GameObject* object);
    bool NotPickedYet() const { return _notPickedYet; }

    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<Slice> _mainSlice;
    bool _notPickedYet = false;
};

}  // namespace GameMechBehaviours::MicroGames
