#pragma once
// The warning volume around a laser beam: a limb checker inside it is marked unsafe and its limb
// shows the warning; leaving it lets the checker turn safe again.
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

class DodgeThiefLaserContactChecker : public engine::Script {
    ENGINE_COMPONENT(DodgeThiefLaserContactChecker)
public:
    void OnTriggerStay(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;
};

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
