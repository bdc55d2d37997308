#pragma once
// The interrogation: five questions, each a reading on the meter and an answer from the victim,
// each closed by the player's believe or don't-believe press, which moves the decision bar a
// step to its side. The fifth press ends it.
#include <vector>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "minigames/liedetector/meter_behaviour.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace GameMechBehaviours::MiniGames {

class Victim;

class InterrogationBehaviour : public engine::Script {
    ENGINE_COMPONENT(InterrogationBehaviour)
public:
    static constexpr int kQuestionCount = 5;
    static constexpr float kNextQuestionDelay = 1.5f;
    static constexpr float kEndDelay = 1.f;

    // The believe and don't-believe pair (not the desk's buttons of the same name).
    struct DecisionButtons {
        static constexpr float kEnableDelay = 1.f;
        static constexpr float kScaleSeconds = 0.1f;

        engine::Ref<engine::Button> _believe;
        engine::Ref<engine::Button> _dontBelieve;

        void EnableButtons();
        void DisableButtons();
        void DisposeButtons();
        void Reflect(engine::Fields& f);
    };

    struct DecisionBar {
        static constexpr float kMoveSeconds = 1.f;

        engine::Ref<engine::RectTransform> _point;
        float _unit = 56.5f;
        bool _firstValue = false;

        void Move(bool believe);
        void Reflect(engine::Fields& f);
    };

    engine::Ref<GameMechBehaviours::MiniGames::MeterBehaviour> MeterBehaviour;
    engine::Ref<GameMechBehaviours::MiniGames::Victim> Victim;
    std::vector<MeterBehaviour::LieMeter> LieMeters;

    void IterateNext();
    void Decide(bool believe);
    void Initialize() { IterateNext(); }

    int Index() const { return _index; }
    const DecisionButtons& Buttons() const { return _decisionButtons; }
    const DecisionBar& Bar() const { return _decisionBar; }

    static void RegisterOperations(engine::Operations<InterrogationBehaviour>& ops);
    void Reflect(engine::Fields& f) override;

private:
    DecisionButtons _decisionButtons;
    DecisionBar _decisionBar;
    int _index = 0;
};

}  // namespace GameMechBehaviours::MiniGames
