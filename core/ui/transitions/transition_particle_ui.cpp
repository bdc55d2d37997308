#include "core/ui/transitions/transition_particle_ui.h"

#include "core/util/l_tween_extension.h"
#include "engine/tween/tween.h"

namespace UI::Transition {

ENGINE_REGISTER_COMPONENT(TransitionParticleUI);

void TransitionParticleUI::OnBeforeOpen(const std::any&) {
    // A timer that already ran out is unknown to the tween library by now: this cancels nothing.
    if (_tweenWrapper) _tweenWrapper->Cancel(true);
}

void TransitionParticleUI::OnAfterOpen(const std::any&) {
    engine::Ref<TransitionParticleUI> self(this);
    auto& timer = engine::Tween::Value(gameObject(), 0.f, 1.f, MaxParticleLifeTime())
                      .SetIgnoreTimeScale(true)
                      .SetOnComplete([self] {
                          if (self) self->Close();
                      });
    _tweenWrapper = Utilities::LTweenExtension::GetWrapped(timer, gameObject());
}

}  // namespace UI::Transition
