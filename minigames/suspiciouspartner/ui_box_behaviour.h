#pragma once
// One emoji box on screen: an angel for an innocent piece, an angry face for a suspicious one.
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "minigames/suspiciouspartner/state_of_suspicion.h"

namespace engine {
class GameObject;
}

namespace GameMechBehaviours::MiniGames {

class UIBoxBehaviour : public engine::Script {
    ENGINE_COMPONENT(UIBoxBehaviour)
public:
    static constexpr float kOpenScale = 1.55f;
    static constexpr float kOpenSeconds = 0.4f;

    void OpenEmoji(StateOfSuspicion status);

    engine::GameObject* Angel() const { return _angel.get(); }
    engine::GameObject* Angry() const { return _angry.get(); }

    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::GameObject> _angel;
    engine::Ref<engine::GameObject> _angry;
};

}  // namespace GameMechBehaviours::MiniGames
