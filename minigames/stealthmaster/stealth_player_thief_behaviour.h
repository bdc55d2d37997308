#pragma once
// What the thief's body touches: the key (layer 18), the door (tag "Door") once he has the key,
// an officer's body (layer 19) while he is a statue, and coins.
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/animation_curve.h"
#include "engine/physics/collider.h"

namespace GameMechBehaviours::MiniGames {

class StealthPlayerBehaviour;
class ThiefClothesController;

class StealthPlayerThiefBehaviour : public engine::Script {
    ENGINE_COMPONENT(StealthPlayerThiefBehaviour)
public:
    static constexpr int kKeyLayer = 18;
    static constexpr int kPoliceLayer = 19;
    static constexpr float kBackKeyTime = 0.4f;

    bool _haveKey = false;
    bool busted = false;
    bool completed = false;

    void PlayerTakeKey();
    void RemoveBackKey();
    engine::GameObject* backKey() const { return _backKey.get(); }

    void OnTriggerEnter(engine::Collider* other) override;
    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<StealthPlayerBehaviour> _movement;
    engine::Ref<engine::GameObject> _backKey;
    engine::AnimationCurve _curve;
    engine::Ref<ThiefClothesController> _clothesController;
};

}  // namespace GameMechBehaviours::MiniGames
