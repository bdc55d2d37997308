/*
 * Declares the component that links a level to the rest of the play. InitGameplay picks the level
 * and hands it this object, through which the indicators and FinishGame can be reached. Listeners
 * to GameFinished learn of the end.
 */
#pragma once
// RealLifeTinder's play: the level of the selected item, the tutorial hand until the first real
// swipe, and the three indicators the level drives.
#include <vector>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "minigames/reallifetinder/real_life_tinder_indicators.h"
#include "minigames/reallifetinder/real_life_tinder_level.h"

namespace engine {
class GameObject;
}

namespace GameMechBehaviours::MiniGames {

class RealLifeTinder_Gameplay : public engine::Script {
    ENGINE_COMPONENT(RealLifeTinder_Gameplay)
public:
    static constexpr float kHandDelay = 1.f;

    engine::Event<> GameFinished;

    engine::Ref<RealLifeTinder_FunBehaviour> rightObject;
    engine::Ref<RealLifeTinder_MarryBehaviour> upObject;
    engine::Ref<RealLifeTinder_TrashBehaviour> leftObject;

    void InitGameplay(int index);
    void TutorialHandStatus(bool value);
    // Raises the event on every call, so it has to be called once per game.
    void FinishGame() { GameFinished.Raise(); }

    RealLifeTinder_Level* CurrentLevel() const { return _currentLevel.get(); }
    const std::vector<engine::Ref<RealLifeTinder_Level>>& Levels() const { return _levels; }
    engine::GameObject* TutorialHand() const;
    bool FirstDragOccured() const { return _firstDragOccured; }

    void Reflect(engine::Fields& f) override;

private:
    std::vector<engine::Ref<RealLifeTinder_Level>> _levels;
    engine::Ref<engine::GameObject> _tutorialHand;
    // Null until InitGameplay finds a level; an empty slot in the list leaves the former one in
    // place.
    engine::Ref<RealLifeTinder_Level> _currentLevel;
    bool _firstDragOccured = false;
};

}  // namespace GameMechBehaviours::MiniGames
