#pragma once
// Turns the animation events of a FitInTheCloset animator into authored calls: each of its six
// events holds the operations it runs (the level's StartGameplay, KnockDoor, InvokeSuccess...,
// the manager's PlayKnockParticle).
#include <vector>

#include "engine/content/binding.h"
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

class FitInTheClosetAnimatorEventTrigger : public engine::Script {
    ENGINE_COMPONENT(FitInTheClosetAnimatorEventTrigger)
public:
    std::vector<engine::OperationBinding> KnockDoor;
    std::vector<engine::OperationBinding> ReadyToPlay;
    std::vector<engine::OperationBinding> Fail;
    std::vector<engine::OperationBinding> Success;
    std::vector<engine::OperationBinding> AngryManWarn;
    std::vector<engine::OperationBinding> DoorClose;

    void InvokeKnockDoor();
    void InvokeReadyToPlay();
    void InvokeFail();
    void InvokeSuccess();
    void InvokeDoorClose();
    void AngryManWarning();

    static void RegisterOperations(engine::Operations<FitInTheClosetAnimatorEventTrigger>& ops);
    void Reflect(engine::Fields& f) override;
};

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
