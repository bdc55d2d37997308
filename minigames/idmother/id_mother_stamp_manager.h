#pragma once
// The mothers' desk: calls the pairs up one by one, shows the pick buttons once they stand there,
// and turns a pick into the stamp, both women's exit, the feedback and either the next pair or
// the end of the game.
#include <vector>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "minigames/common/stamp_decision_buttons.h"
#include "minigames/idmother/mother_candidate_behaviour.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace GameMechBehaviours::MiniGames {

class StampController;

class IDMotherStampManager : public engine::Script {
    ENGINE_COMPONENT(IDMotherStampManager)
public:
    struct MotherPositions {
        engine::Ref<engine::Transform> Standing;
        engine::Ref<engine::Transform> Target;
        void Reflect(engine::Fields& f);
    };

    MotherPositions motherPositions;

    void Initialize(std::vector<DoubleMothers> motherCandidates);
    void IterateMother();
    // true: the woman on the left is the mother.
    void Stamp(bool decision);

    int Index() const { return _index; }
    bool IsGameFinished() const { return _isGameFinished; }
    const StampDecisionButtons& Buttons() const { return _decisionButtons; }
    const std::vector<DoubleMothers>& Pairs() const { return _motherCandidates; }

    static void RegisterOperations(engine::Operations<IDMotherStampManager>& ops);
    void Reflect(engine::Fields& f) override;

private:
    DoubleMothers* Current();

    engine::Ref<engine::Animator> _feedBackAnimator;
    engine::Ref<StampController> _stampController;
    StampDecisionButtons _decisionButtons;
    std::vector<DoubleMothers> _motherCandidates;
    int _index = 0;
    bool _isGameFinished = false;
    bool _constructed = false;
};

}  // namespace GameMechBehaviours::MiniGames
