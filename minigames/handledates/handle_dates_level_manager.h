#pragma once
// The root of a HandleDates level template: the playboy, the meet areas with their partners,
// the crowd and, in some levels, a disco light. It raises OnLevelComplete(true) 0.3 s after the
// last date is won and OnLevelComplete(false) once a slap has landed and the playboy reeled.
#include <optional>
#include <vector>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/render/material.h"

namespace engine {
class Camera;
}

namespace GameMechBehaviours::MiniGames {

class DiscoLightBehaviour;
class HandleDatesChatInteractionController;
class HandleDatesInputManager;
class HandleDatesMeetArea;
class HandleDatesNPCBehaviour;
class HandleDatesPlayboyController;

class HandleDatesLevelManager : public engine::Script {
    ENGINE_COMPONENT(HandleDatesLevelManager)
public:
    static constexpr float kWinDelay = 0.3f;
    static constexpr float kSlappedDelay = 0.6f;
    static constexpr float kFailDelay = 0.3f;

    engine::Event<bool> OnLevelComplete;
    std::optional<engine::Material> Skybox;
    std::vector<engine::Ref<HandleDatesMeetArea>> MeetAreas;
    std::vector<engine::Ref<HandleDatesNPCBehaviour>> NPC_Characters;
    engine::Ref<HandleDatesPlayboyController> PlayboyController;
    bool IsHavingDiscoLight = false;
    engine::Ref<GameMechBehaviours::MiniGames::DiscoLightBehaviour> DiscoLightBehaviour;

    void Initialize(HandleDatesInputManager* inputManager, engine::Camera* camera,
                    HandleDatesChatInteractionController* chatInteractionController);
    void OnFailDates();
    void OnSuccessDate();

    int SuccessDateCounter() const { return _successDateCounter; }

    void Reflect(engine::Fields& f) override;

private:
    void StopDiscoLight();

    int _successDateCounter = 0;
    engine::Ref<HandleDatesChatInteractionController> _chatInteractionController;
};

}  // namespace GameMechBehaviours::MiniGames
