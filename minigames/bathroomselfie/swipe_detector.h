#pragma once
// Judges the swipes of a touch against the arrow in the zone: the first drag event long enough
// and decided enough counts, the rest of that touch is ignored.
#include <functional>
#include <vector>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"

namespace GameMechBehaviours::MiniGames {

class BathroomGirlBehaviour;
class BathroomSelfieInputManager;
class SelfieGameplayManager;
class SwipeGenerationBehaviour;
enum class SwipeDirections : int;

class SwipeDetector : public engine::Script {
    ENGINE_COMPONENT(SwipeDetector)
public:
    static constexpr float kMinSwipePixels = 7.f;
    static constexpr float kDecisionPixels = 20.f;
    static constexpr float kShakeX = -110.f;
    static constexpr float kShakeSeconds = 0.2f;

    std::vector<std::function<void()>> OnCorrect;
    std::vector<std::function<void()>> OnIncorrect;

    // The direction a drag of `delta` screen pixels decides, horizontal first; Empty when it
    // decides none.
    static SwipeDirections Classify(engine::Vector2 delta);

    void Start() override;
    void OnDestroy() override;
    void Reflect(engine::Fields& f) override;

private:
    void OnPointerDown();
    void OnPointerUp();
    void OnDrag(const engine::PointerEventData& data);
    void CorrectSwipe();
    void IncorrectSwipe();
    static void Run(const std::vector<std::function<void()>>& calls);

    engine::Ref<BathroomGirlBehaviour> _bathroomGirl;
    engine::Ref<SelfieGameplayManager> _gameplayManager;
    engine::Ref<BathroomSelfieInputManager> _inputManager;
    engine::Ref<SwipeGenerationBehaviour> _swipeGenerationBehaviour;
    engine::Ref<engine::Image> _pointArea;
    bool _iterated = false;
    bool _isTweeningIncorrect = false;
};

}  // namespace GameMechBehaviours::MiniGames
