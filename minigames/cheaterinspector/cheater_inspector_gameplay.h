/*
 * Holds a level's progress and announces its end: InitGameplay sets the level up, Captured counts
 * towards the goal, and GameFinished tells listeners that play is over.
 */
#pragma once
// CheaterInspector's play: the environment for the level index, the player wired to it, and the
// photo count that ends the level.
#include <vector>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace GameMechBehaviours::MiniGames {

class CheaterInspector_Player;

class CheaterInspector_Gameplay : public engine::Script {
    ENGINE_COMPONENT(CheaterInspector_Gameplay)
public:
    engine::Event<> GameFinished;

    void InitGameplay(int index);
    void Captured();
    // Ends the game whatever the count; unlike the last photo in Captured, it leaves the player's
    // mode alone.
    void FinishGame() { GameFinished.Raise(); }

    CheaterInspector_Player* Player() const;
    const std::vector<engine::Ref<engine::GameObject>>& LevelEnvironments() const {
        return _levelEnvironments;
    }
    engine::GameObject* CurrentEnvironment() const;
    int PhotoCount() const { return _photoCount; }
    int CurrentPhotoTaken() const { return _currentPhotoTaken; }

    void Reflect(engine::Fields& f) override;

private:
    // Picked by level index, wrapping round, so there may be more levels than entries.
    std::vector<engine::Ref<engine::GameObject>> _levelEnvironments;
    engine::Ref<CheaterInspector_Player> _player;
    int _photoCount = 3;
    int _currentPhotoTaken = 0;
    // Null until InitGameplay has found an environment to switch on.
    engine::Ref<engine::GameObject> _currentEnvironment;
};

}  // namespace GameMechBehaviours::MiniGames
