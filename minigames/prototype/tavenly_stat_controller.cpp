/*
 * Slides a stat bar into place and then keeps its fill moving toward the stored stat plus an
 * offset. Activate chooses the prefs key, sets the fill and starts the slide; the slide's end sets
 * IsActive, which lets Update begin. Update compares the fill with Target on each run, so a stat
 * stored elsewhere is picked up without any notice being sent.
 */
#include "minigames/prototype/tavenly_stat_controller.h"

#include <cmath>
#include <limits>

#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/prefs/player_prefs.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"

namespace GameMechBehaviours::MiniGames::Tavenly {

ENGINE_REGISTER_COMPONENT(TavenlyStatController);

void TavenlyStatController::Reflect(engine::Fields& f) {
    f.Field("TargetPlaceForStat", TargetPlaceForStat);
    f.Field("StatType", StatType);
    f.Field("IsActive", IsActive);
    f.Field("FillerImage", FillerImage);
    f.Field("ChangeAmount", ChangeAmount);
}

float TavenlyStatController::Target() const {
    return engine::PlayerPrefs::GetFloat(_key) + ChangeAmount;
}

void TavenlyStatController::Activate() {
    // The sign flips on each call, so a bar is meant to be activated once: a ChangeAmount of 0.2
    // becomes -0.2, and a stored 0.5 then gives a target of 0.3.
    ChangeAmount = -ChangeAmount;
    switch (StatType) {
        case Tavenly::StatType::Hygiene:
            _key = TavenlyDataKeys::__HYGIENE_STAT__;
            break;
        case Tavenly::StatType::Hungeriness:
            _key = TavenlyDataKeys::__HUNGER_STAT__;
            break;
        case Tavenly::StatType::Happiness:
            _key = TavenlyDataKeys::__HAPPY_STAT__;
            break;
    }
    if (auto* fill = FillerImage.get()) fill->set_fillAmount(engine::PlayerPrefs::GetFloat(_key));
    gameObject()->SetActive(true);
    engine::Tween::MoveLocal(gameObject(), TargetPlaceForStat, kSlideSeconds)
        .SetEase(engine::Ease::InCirc)
        .SetOnComplete([this] { IsActive = true; });
    engine::Tween::Scale(gameObject(), engine::Vec3::one * kGrownScale, kSlideSeconds);
}

void TavenlyStatController::Update() {
    auto* fill = FillerImage.get();
    if (!IsActive || !fill) return;
    const float target = Target();
    auto near = [](float a, float b) {
        // The tolerance is the smallest normal float, about 1.2e-38, so for ordinary fill values
        // this amounts to exact equality.
        return std::abs(a - b) <= std::numeric_limits<float>::min();
    };
    // One tween at a time: a running one is replaced only when the stat moved since it began.
    if (engine::Tween::IsTweening(_fillTween)) {
        if (near(_fillTarget, target)) return;
        engine::Tween::Cancel(_fillTween);
    } else if (near(fill->fillAmount(), target)) {
        return;
    }
    // The callback holds a Ref and looks the image up at each step, as the image may go away while
    // the tween runs.
    engine::Ref<engine::Image> image(fill);
    _fillTarget = target;
    // The id lets Update cancel this tween alone, leaving the slide and scale on the same object
    // running.
    _fillTween = engine::Tween::Value(gameObject(), fill->fillAmount(), target, kFillSeconds)
                     .SetOnUpdate([image](float v) {
                         if (auto* i = image.get()) i->set_fillAmount(v);
                     })
                     .uniqueId();
}

}  // namespace GameMechBehaviours::MiniGames::Tavenly
