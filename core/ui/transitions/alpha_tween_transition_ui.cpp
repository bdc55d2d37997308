/*
 * Fades a full-screen image in on opening and out on CloseYourself. Both go through Fade, which
 * keeps one tween at a time, and the transition closes only when the fade-out completes.
 */
#include "core/ui/transitions/alpha_tween_transition_ui.h"

#include "core/util/l_tween_extension.h"
#include "engine/content/reflect.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"

namespace UI::Transition {

ENGINE_REGISTER_COMPONENT(AlphaTweenTransitionUI);

void AlphaTweenTransitionUI::Fade(float from, float to, std::function<void()> done) {
    // Stops the running fade first, or two tweens would write the same alpha.
    if (_alphaTween) _alphaTween->Cancel(false);
    engine::Ref<engine::Image> image = _image;
    auto& fade = engine::Tween::Value(gameObject(), from, to, kFadeSeconds)
                     .SetIgnoreTimeScale(true)
                     .SetOnUpdate([image](float alpha) {
                         // Checked at each step, as the image may be destroyed during the fade.
                         if (auto* i = image.get()) {
                             engine::Color c = i->color();
                             c.a = alpha;
                             i->set_color(c);
                         }
                     })
                     .SetOnComplete(std::move(done));
    _alphaTween = Utilities::LTweenExtension::GetWrapped(fade, gameObject());
}

void AlphaTweenTransitionUI::OnAfterOpen(const std::any&) {
    // A checked reference, since the transition may be gone when the fade completes.
    engine::Ref<AlphaTweenTransitionUI> self(this);
    Fade(0.f, kShownAlpha, [self] {
        if (self) self->ImageShown.Raise();
    });
}

void AlphaTweenTransitionUI::CloseYourself() {
    engine::Ref<AlphaTweenTransitionUI> self(this);
    Fade(kShownAlpha, 0.f, [self] {
        if (self) self->Close();
    });
}

void AlphaTweenTransitionUI::RegisterOperations(engine::Operations<AlphaTweenTransitionUI>& ops) {
    ops.Add("CloseYourself", &AlphaTweenTransitionUI::CloseYourself);
}

void AlphaTweenTransitionUI::Reflect(engine::Fields& f) {
    TweenTrasitionUI::Reflect(f);
    f.Field("_image", _image);
}

}  // namespace UI::Transition
