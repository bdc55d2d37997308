#pragma once
// The desk: calls the men up one by one, shows the verdict buttons once a man stands there, and
// turns a verdict into the stamp, the man's exit, the feedback and either the next man or the
// end of the game.
#include <vector>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "minigames/common/stamp_decision_buttons.h"

namespace engine {
class Animator;
class Button;
class Transform;
}  // namespace engine

namespace GameMechBehaviours::MiniGames {

class FatherCandidateBehaviour;
class StampController;
class WrongItemHandler;

class StampManager : public engine::Script {
    ENGINE_COMPONENT(StampManager)
public:
    struct FatherPositions {
        engine::Ref<engine::Transform> Standing;
        engine::Ref<engine::Transform> Real;
        engine::Ref<engine::Transform> Fake;
        void Reflect(engine::Fields& f);
    };

    // The desk's button pair, shared with the other stamping desks.
    using DecisionButtons = StampDecisionButtons;

    void Initialize(std::vector<engine::Ref<FatherCandidateBehaviour>> fatherCandidates,
                    engine::Ref<WrongItemHandler> wrongItemHandler);
    void IterateFather();
    // true: stamped as the real father.
    void Stamp(bool decision);

    int Index() const { return _index; }
    bool IsGameFinished() const { return _isGameFinished; }
    const DecisionButtons& Buttons() const { return _decisionButtons; }

    static void RegisterOperations(engine::Operations<StampManager>& ops);
    void Reflect(engine::Fields& f) override;

private:
    FatherCandidateBehaviour* Current() const;

    engine::Ref<engine::Animator> _feedBackAnimator;
    FatherPositions _fatherPositions;
    engine::Ref<StampController> _stampController;
    DecisionButtons _decisionButtons;
    engine::Ref<WrongItemHandler> _wrongItemHandler;
    std::vector<engine::Ref<FatherCandidateBehaviour>> _fatherCandidates;
    int _index = 0;
    bool _isGameFinished = false;
    bool _constructed = false;
};

}  // namespace GameMechBehaviours::MiniGames
