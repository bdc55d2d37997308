/*
 * Turns banknote hits into payment and feedback. OnParticleHit raises the progress, whose setter
 * moves the mask, then pulses the love particles, lets CheckPrice decide the purchase and shakes
 * the object. Two guards keep rapid hits from stacking effects: the tween check on the object for
 * the pulse and _tweening for the shake. _upgraded makes the purchase final.
 */
#include "minigames/sugardaddyexperience/upgradable_object.h"

#include "core/feedback/vibration_manager.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "minigames/sugardaddyexperience/partner_behaviour.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(UpgradableObject);

void UpgradableObject::Reflect(engine::Fields& f) {
    f.Field("OnUpgraded", OnUpgraded.bindings);
    f.Field("_animator", _animator);
    f.Field("_uiAnimator", _uiAnimator);
    f.Field("_poorObject", _poorObject);
    f.Field("_loveParticle", _loveParticle);
    f.Field("_partnerBehaviour", _partnerBehaviour);
    f.Field("_maskTransform", _maskTransform);
    f.Field("_price", _price);
}

// The mask's authored position must be stored before the progress is set, since the setter moves
// the mask from it. The shake scale is also fixed here, so repeated shakes do not build on one
// another.
void UpgradableObject::Start() {
    if (engine::GameObject* poor = _poorObject.get())
        _extendedScale = poor->transform()->localScale() * kShakeScale;
    if (engine::Transform* mask = _maskTransform.get()) {
        _initialPositionOfMask = mask->localPosition();
        _currentPositionOfMask = _initialPositionOfMask;
    }
    set_CurrentProgress(0);
}

// Only a rise sets "Buy", so the reset to 0 in Start stays silent. The mask's x runs from its
// start to kMaskEndX by progress over price: from 0.31, at 50 of 100, it lands on 2.31. A price of
// 0 or less counts as fully paid, which also avoids the division.
void UpgradableObject::set_CurrentProgress(int value) {
    if (value > _currentProgress) {
        if (engine::Animator* a = _animator.get()) a->SetTrigger(kBuy);
    }
    _currentProgress = value;
    engine::Transform* mask = _maskTransform.get();
    if (!mask) return;
    const float t =
        _price > 0 ? static_cast<float>(_currentProgress) / static_cast<float>(_price) : 1.f;
    _currentPositionOfMask = mask->localPosition();
    _currentPositionOfMask.x = engine::Mathf::Lerp(_initialPositionOfMask.x, kMaskEndX, t);
    mask->set_localPosition(_currentPositionOfMask);
}

void UpgradableObject::OnParticleHit() {
    set_CurrentProgress(_currentProgress + kProgressPerHit);
    if (_upgraded) return;
    // One pulse lasts 0.2 s, 0.1 up and 0.1 down; hits in between pay but do not restart it. The
    // callbacks hold references instead of `this`, so they do nothing once their target is gone.
    if (!engine::Tween::IsTweening(gameObject())) {
        engine::Ref<engine::ParticleSystem> love = _loveParticle;
        auto rate = [love](float v) {
            if (engine::ParticleSystem* ps = love.get()) ps->emission.rateOverTime = v;
        };
        engine::GameObject* self = gameObject();
        engine::Tween::Value(self, 0.f, kLovePeakRate, kLoveHalfSeconds)
            .SetOnUpdate(rate)
            .SetOnComplete([self_ref = engine::Ref<engine::GameObject>(self), rate] {
                if (engine::GameObject* go = self_ref.get())
                    engine::Tween::Value(go, kLovePeakRate, 0.f, kLoveHalfSeconds)
                        .SetOnUpdate(rate);
            });
    }
    CheckPrice();
    TweenOnHit();
}

void UpgradableObject::CheckPrice() {
    // At or past the price rather than on it: a price off the 10s grid would never be met.
    if (_upgraded || _currentProgress < _price) return;
    if (engine::Animator* a = _animator.get()) {
        a->set_enabled(true);
        // The setter raised "Buy" during this same hit; left pending, it could compete with
        // "Bought".
        a->ResetTrigger(kBuy);
        a->SetTrigger(kBought);
    }
    if (engine::Animator* tag = _uiAnimator.get()) tag->SetTrigger(kExit);
    // Set before the event, so a listener that causes another hit cannot buy the object twice.
    _upgraded = true;
    OnUpgraded.Invoke();
    if (PartnerBehaviour* partner = _partnerBehaviour.get()) partner->GetSad();
}

void UpgradableObject::TweenOnHit() {
    engine::GameObject* poor = _poorObject.get();
    // Hits during a running shake are dropped until its completion callback clears the flag.
    if (_tweening || !poor) return;
    _tweening = true;
    engine::Tween::Scale(poor, _extendedScale, kShakeSeconds)
        .SetEase(engine::Ease::Shake)
        .SetOnComplete([self = engine::Ref<UpgradableObject>(this)] {
            Managers::VibrationManager::TransientVibration(1.f, 0.f);
            if (UpgradableObject* o = self.get()) o->_tweening = false;
        });
}

void UpgradableObject::CancelHit() {
    if (engine::Animator* a = _animator.get()) a->ResetTrigger(kBuy);
}

}  // namespace GameMechBehaviours::MiniGames
