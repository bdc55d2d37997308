/*
 * Takes a gift out of play once: PickUp marks it, reports it and shrinks it to nothing, while the
 * object itself stays in the level.
 */
#include "minigames/handledates/handle_dates_special_gift.h"

#include "engine/anim/animator.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "services/analytics/bc_analytics_utility.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(HandleDatesSpecialGift);

void HandleDatesSpecialGift::Reflect(engine::Fields& f) {
    f.Field("IsTaken", IsTaken);
    f.Field("IsHavingStand", IsHavingStand);
    f.Field("Stand", Stand);
    f.Field("PickUpParticleEffect", PickUpParticleEffect);
}

void HandleDatesSpecialGift::PickUp() {
    if (IsTaken) return;
    // Set before the effects start, so another contact during the 0.3 s shrink is not reported
    // again.
    IsTaken = true;
    BC_AnalyticsUtility::SendEvent(kCollectedEvent, true, true);
    engine::Ref<engine::GameObject> effect = PickUpParticleEffect;
    // The sparkle outlives the shrinking flower: it is not bound to it.
    engine::Tween::DelayedCall(kEffectDelay, [effect] {
        if (auto* e = effect.get()) e->SetActive(true);
    });
    // An animator left running could write the scale over the tween below.
    if (auto* animator = GetComponent<engine::Animator>()) animator->set_enabled(false);
    // A Stand reference counts just when this flag is set as well.
    if (IsHavingStand)
        if (auto* stand = Stand.get())
            engine::Tween::Scale(stand, engine::Vec3::zero, kShrinkSeconds)
                .SetEase(engine::Ease::InElastic);
    engine::Tween::Scale(gameObject(), engine::Vec3::zero, kShrinkSeconds)
        .SetEase(engine::Ease::InOutBack);
}

}  // namespace GameMechBehaviours::MiniGames
