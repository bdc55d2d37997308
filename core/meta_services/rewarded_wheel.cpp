/*
 * Chooses where a spin stops, the main slice while an item is waiting on it and otherwise one of
 * six at random, and leaves the turning to Wheel::Spin.
 */
#include "core/meta_services/rewarded_wheel.h"

#include "core/meta_services/slice.h"
#include "core/util/random.h"
#include "engine/anim/animator.h"

namespace GameMechBehaviours::MicroGames {

ENGINE_REGISTER_COMPONENT(RewardedWheel);

void RewardedWheel::Reflect(engine::Fields& f) {
    Wheel::Reflect(f);
    f.Field("_animator", _animator);
    f.Field("_mainSlice", _mainSlice);
}

void RewardedWheel::SetRewObject(engine::Sprite* sprite) {
    if (auto* slice = _mainSlice.get()) slice->SetRewObject(sprite);
    _notPickedYet = true;
}

void RewardedWheel::SetRewObject(engine::GameObject* object) {
    if (auto* slice = _mainSlice.get()) slice->SetRewObject(object);
    _notPickedYet = true;
}

void RewardedWheel::RotateWheel() {
    // Checked before the animator is touched, so a press during a spin does not restart the shine.
    if (rotateStarted) return;
    if (auto* anim = _animator.get()) {
        anim->SetFloat("Direction", 0.f);
        anim->Play("Mega_Wheel_Gold_Shine", 0, 0.f);
    }
    // A turn of 0 sixths brings Slices[0] under the pointer, so _mainSlice has to be that slice
    // for the picture and the prize to agree.
    if (_notPickedYet) {
        Spin(0, _mainSlice.get());
        return;
    }
    const int r = Utilities::Random::Range(0, 6);
    Spin(r, Slices.size() == 6 ? Slices[(6 - r) % 6].get() : nullptr);
}

}  // namespace GameMechBehaviours::MicroGames
