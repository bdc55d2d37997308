#pragma once
// The popularity display and its one road for changes: a change that would take the stored
// popularity below 0 is dropped (nothing stored, nothing raised).
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace GameMechBehaviours::MiniGames::Tavenly {

class TavenlyPopularityController : public engine::Script {
    ENGINE_COMPONENT_NAMED(TavenlyPopularityController, "Tavenly.TavenlyPopularityController")
public:
    // (change, showFeedback)
    static engine::Event<int, bool> OnPopularityChange;

    engine::Ref<engine::Animator> FeedbackAnimator;

    static void ChangePopularity(int popularityChange, bool showFeedback);
    static int Popularity();

    void SetPopularityText(int change, bool showFeedback);

    void Awake() override;
    void OnDestroy() override;
    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::Text> _currentPopularityScore;
    engine::Ref<engine::Text> _negativeScore;
    engine::Ref<engine::Text> _positiveScore;
};

}  // namespace GameMechBehaviours::MiniGames::Tavenly
