/*
 * Shows a weight as the fill of the Image on the same object; Initialize has to run first, as it
 * finds that image and sets the starting weight.
 */
#include "minigames/peeker/peeker_cheat_bar.h"

#include "core/util/l_tween_extension.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(PeekerCheatBar);

void PeekerCheatBar::Initialize(float weight) {
    _image = GetComponent<engine::Image>();
    _currentWeight = weight;
    if (auto* image = _image.get()) image->set_fillAmount(weight);
}

void PeekerCheatBar::SetWeight(float weight) {
    // Cancel(true) lets the running slide complete, and its callback stores the old target in
    // _currentWeight before the new tween reads it as its start.
    if (_barTween) _barTween->Cancel(true);
    engine::Ref<PeekerCheatBar> self(this);
    auto& tween = engine::Tween::Value(gameObject(), _currentWeight, weight, kSlideSeconds)
                      .SetOnUpdate([self](float v) {
                          if (self && self->_image) self->_image->set_fillAmount(v);
                      })
                      .SetOnComplete([self, weight] {
                          if (self) self->_currentWeight = weight;
                      });
    _barTween = Utilities::LTweenExtension::GetWrapped(tween, gameObject());
}

}  // namespace GameMechBehaviours::MiniGames
