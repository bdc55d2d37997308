/*
 * Each enabling starts a fresh countdown that deactivates the object, so whoever shows it need not
 * hide it.
 */
#include "core/meta_services/particles.h"

#include "core/util/l_tween_extension.h"
#include "core/util/tween_wrapper.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MicroGames {

ENGINE_REGISTER_COMPONENT(Particles);

void Particles::OnEnable() {
    // A countdown left from an earlier showing would otherwise hide this one too soon.
    if (_delayTween) _delayTween->Cancel();
    engine::Ref<engine::GameObject> self(gameObject());
    auto& call = engine::Tween::DelayedCall(gameObject(), kShowSeconds, [self] {
                     if (auto* go = self.get()) go->SetActive(false);
                 }).SetIgnoreTimeScale(true);
    _delayTween = Utilities::LTweenExtension::GetWrapped(call, gameObject());
}

}  // namespace GameMechBehaviours::MicroGames
