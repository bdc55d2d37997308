/*
 * Shows a weight as the fill of an Image: Initialize sets it at once, and SetWeight glides to a
 * new value. Initialize must run first, because it looks up the Image.
 */
#include "minigames/houserobbery/house_robbery_weight_bar.h"

#include "core/util/l_tween_extension.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MiniGames::HouseRobbery {

ENGINE_REGISTER_COMPONENT(HouseRobberyWeightBar);

void HouseRobberyWeightBar::Initialize(float weight) {
    _image = engine::Ref<engine::Image>(GetComponent<engine::Image>());
    _currentWeight = weight;
    if (_image) _image->set_fillAmount(weight);
}

void HouseRobberyWeightBar::SetWeight(float weight) {
    if (_barTween) _barTween->Cancel(true);
    // The callbacks hold this Ref instead of a bare `this`, so they can check that the bar still
    // exists.
    engine::Ref<HouseRobberyWeightBar> self(this);
    auto& tween = engine::Tween::Value(gameObject(), _currentWeight, weight, kFillTime)
                      .SetOnUpdate([self](float v) {
                          if (auto* b = self.get(); b && b->_image) b->_image->set_fillAmount(v);
                      })
                      .SetOnComplete([self, weight] {
                          // The next fill starts from this value.
                          if (auto* b = self.get()) b->_currentWeight = weight;
                      });
    _barTween = Utilities::LTweenExtension::GetWrapped(tween, gameObject());
}

}  // namespace GameMechBehaviours::MiniGames::HouseRobbery
