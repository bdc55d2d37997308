#pragma once
// The relay beside an animator: each animation event of the camera, the escaper's costumes and
// the guards calls one entry point, which raises the matching event. An entry point nobody
// listens to does nothing.
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace GameMechBehaviours::MiniGames {

class AnimatorEventTriggerController : public engine::Script {
    ENGINE_COMPONENT(AnimatorEventTriggerController)
public:
    engine::Event<> EnableInput;
    engine::Event<> DisableInput;
    engine::Event<> DisableRadar;
    engine::Event<> DisableCamera;

    void EnableInputInvoker() { EnableInput.Raise(); }
    void DisableInputInvoker() { DisableInput.Raise(); }
    void DisableCollider() { DisableRadar.Raise(); }
    void InvokeDisableCamera() { DisableCamera.Raise(); }

    static void RegisterOperations(engine::Operations<AnimatorEventTriggerController>& ops) {
        ops.Add("EnableInputInvoker", &AnimatorEventTriggerController::EnableInputInvoker);
        ops.Add("DisableInputInvoker", &AnimatorEventTriggerController::DisableInputInvoker);
        ops.Add("DisableCollider", &AnimatorEventTriggerController::DisableCollider);
        ops.Add("InvokeDisableCamera", &AnimatorEventTriggerController::InvokeDisableCamera);
    }
};

}  // namespace GameMechBehaviours::MiniGames
