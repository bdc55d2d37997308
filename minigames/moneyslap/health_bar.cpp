/*
 * Keeps two health values per bar: a target that each blow lowers at once and that decides the
 * result, and a shown value that a tween carries towards it while filling the image. A new blow
 * cancels the running tween before it starts its own.
 */
#include "minigames/moneyslap/health_bar.h"

#include "core/util/l_tween_extension.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MiniGames::MoneySlap {

ENGINE_REGISTER_COMPONENT(HealthBar);

void HealthBar::Reflect(engine::Fields& f) {
    f.Field("_image", _image);
    f.Field("_headPortrait", _headPortrait);
}

void HealthBar::Initialize(engine::Sprite* headshot) {
    if (headshot)
        if (auto* portrait = _headPortrait.get()) portrait->set_sprite(headshot);
    if (auto* image = _image.get()) image->set_fillAmount(_health / kFullHealth);
}

bool HealthBar::TakeDamage(float damage) {
    _newHealth -= damage;
    // Two live tweens would both write _health. With 70 shown as 85, a blow of 30 cancels that
    // slide and starts one from 85 to 40.
    if (_tween) _tween->Cancel(false);
    // The callbacks can outlive this component, so they hold a Ref and test it.
    engine::Ref<HealthBar> self(this);
    const float target = _newHealth;
    auto& tween = engine::Tween::Value(gameObject(), _health, target, kSlideSeconds)
                      .SetOnUpdate([self](float v) {
                          if (!self) return;
                          self->_health = v;
                          if (auto* image = self->_image.get())
                              image->set_fillAmount(v / kFullHealth);
                      })
                      .SetOnComplete([self, target] {
                          if (self) self->_health = target;
                      });
    _tween = Utilities::LTweenExtension::GetWrapped(tween, gameObject());
    return _newHealth <= 0.f;
}

void HealthBar::Dispose() {
    if (_tween) _tween->Cancel(false);
}

}  // namespace GameMechBehaviours::MiniGames::MoneySlap
