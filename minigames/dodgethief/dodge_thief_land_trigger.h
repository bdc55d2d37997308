#pragma once
// The volume behind one laser obstacle: the thief reaching it has passed. In a Vertical level
// the passed grid goes away shortly after the thief has left the volume.
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace engine {
class GameObject;
}

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

class DodgeThiefLandTrigger : public engine::Script {
    ENGINE_COMPONENT(DodgeThiefLandTrigger)
public:
    static constexpr float kHideDelay = 0.15f;

    engine::Ref<engine::GameObject> _laserObstacleParent;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
    void Reflect(engine::Fields& f) override;
};

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
