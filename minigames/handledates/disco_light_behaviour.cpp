/*
 * Fades a light from its current colour to a random one, over and over. Update starts a fade
 * whenever no tween runs on the object, and the tween's callback writes the colour. Setting
 * IsFinished prevents new fades, while one under way is left to end.
 */
#include "minigames/handledates/disco_light_behaviour.h"

#include "core/util/random.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/render/light.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(DiscoLightBehaviour);

namespace {
// A light channel runs 0 to 1: a byte drawn from 0 to 254 is scaled down to it.
float RandomChannel() {
    return static_cast<float>(Utilities::Random::Range(0, 255)) / 255.f;
}
}  // namespace

void DiscoLightBehaviour::Reflect(engine::Fields& f) {
    f.Field("DiscoLight", DiscoLight);
    f.Field("IsFinished", IsFinished);
}

void DiscoLightBehaviour::Update() {
    if (IsFinished || engine::Tween::IsTweening(gameObject())) return;
    auto* light = DiscoLight.get();
    if (!light) return;
    const engine::Color to{RandomChannel(), RandomChannel(), RandomChannel(), 1.f};
    // The callback captures the reference and looks the light up each time, so a light that is
    // gone by then is skipped.
    engine::Ref<engine::Light> target = DiscoLight;
    engine::Tween::Value(gameObject(), light->color, to, kColorSeconds)
        .SetOnUpdate([target](engine::Color c) {
            if (auto* l = target.get()) l->color = c;
        });
}

}  // namespace GameMechBehaviours::MiniGames
