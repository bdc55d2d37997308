#pragma once
// The flower standing in the level. The playboy's first contact takes it: one
// "UI_Item_Collected", then the flower (and its stand) shrink away and a sparkle shows.
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace GameMechBehaviours::MiniGames {

class HandleDatesSpecialGift : public engine::Script {
    ENGINE_COMPONENT(HandleDatesSpecialGift)
public:
    static constexpr const char* kCollectedEvent = "UI_Item_Collected";
    static constexpr float kEffectDelay = 0.2f;
    static constexpr float kShrinkSeconds = 0.3f;

    bool IsTaken = false;
    bool IsHavingStand = false;
    engine::Ref<engine::GameObject> Stand;
    engine::Ref<engine::GameObject> PickUpParticleEffect;

    void PickUp();

    void Reflect(engine::Fields& f) override;
};

}  // namespace GameMechBehaviours::MiniGames
