/*
 * Shows a value as the opacity and size of an indicator, with one base class doing the work for
 * all three kinds. Awake has to run before UpdateObject, which reuses the colour stored there.
 */
#include "minigames/reallifetinder/real_life_tinder_indicators.h"

#include "engine/core/transform.h"
#include "engine/render/sprite_renderer.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(RealLifeTinder_FunBehaviour);
ENGINE_REGISTER_COMPONENT(RealLifeTinder_MarryBehaviour);
ENGINE_REGISTER_COMPONENT(RealLifeTinder_TrashBehaviour);

void RealLifeTinder_IndicatorBehaviour::Reflect(engine::Fields& f) {
    f.Field("_objectToScale", _objectToScale);
    f.Field("_objectToColor", _objectToColor);
}

void RealLifeTinder_IndicatorBehaviour::Awake() {
    if (auto* sprite = _objectToColor.get()) _currentColor = sprite->color();
}

void RealLifeTinder_IndicatorBehaviour::UpdateObject(float value) {
    if (auto* sprite = _objectToColor.get())
        sprite->set_color({_currentColor.r, _currentColor.g, _currentColor.b, value});
    if (auto* t = _objectToScale.get()) {
        // A value of 0 gives the scale 1, and 1 gives kFullScale, the same on all axes.
        const float s = engine::Mathf::Lerp(1.f, kFullScale, value);
        t->set_localScale({s, s, s});
    }
}

}  // namespace GameMechBehaviours::MiniGames
