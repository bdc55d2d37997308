#pragma once
// The questioned victim: answers in a speech bubble, reacts to each verdict, keeps the score of
// believes against disbelieves and, once the answers are used up, cheers or cries.
#include <string>
#include <vector>

#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace engine {
class Animator;
class GameObject;
class Text;
}  // namespace engine

namespace GameMechBehaviours::MiniGames {

class Victim : public engine::Script {
    ENGINE_COMPONENT(Victim)
public:
    static constexpr float kBubbleSeconds = 0.25f;

    engine::Ref<engine::Animator> animator;

    // The next answer, or the end when none is left.
    void IterateMessage();
    void OnDecisionAnimation(bool believe);
    // Ends the interrogation now, whatever answers are left; a second call does nothing.
    void EndInterrogation();
    void FinishAnimation(bool condition);
    void PopBubble();
    void DeactiveBubble();

    int Score() const { return _score; }
    int Index() const { return _index; }
    bool GameFinished() const { return _gameFinished; }
    const std::vector<std::string>& Answers() const { return _answers; }

    void Reflect(engine::Fields& f) override;

private:
    void Trigger(const char* name);

    engine::Ref<engine::Text> _answer;
    std::vector<std::string> _answers;
    engine::Ref<engine::GameObject> _bubble;
    int _index = 0;
    int _score = 0;
    bool _gameFinished = false;
};

}  // namespace GameMechBehaviours::MiniGames
