#pragma once
// The close-up: a throw released with the dart holder on the bullseye freezes the game a
// quarter second later and shows the dart from the close camera; real time brings the game back
// 0.75 s after the release and the main camera 0.75 s after that.
//
// Its calls are bound to it, and a freeze it made ends with it: deactivated or destroyed (a
// restart during the freeze), it puts the time scale back to 1.
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "minigames/common/shirt_cleaning_input_manager.h"

namespace GameMechBehaviours::MiniGames {

class BullseyeManager : public engine::Script {
    ENGINE_COMPONENT(BullseyeManager)
public:
    static constexpr float kFreezeDelay = 0.25f;
    static constexpr float kResumeRealSeconds = 0.75f;
    static constexpr float kCloseUpAfterResume = 0.75f;

    static bool OnBullseye(const engine::Vector3& holder);

    void Start() override;
    void OnDisable() override;

    bool frozen() const { return _frozen; }

    void Reflect(engine::Fields& f) override;

private:
    void OnReleased();
    void Freeze();
    void Resume();

    engine::Ref<ShirtCleaningInputManager> _inputManager;
    engine::Ref<engine::Transform> _dartMovingObject;
    engine::Ref<engine::GameObject> _closeCamera;
    engine::Ref<engine::GameObject> _mainCamera;
    bool _frozen = false;
};

}  // namespace GameMechBehaviours::MiniGames
