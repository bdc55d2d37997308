#pragma once
// The scrolling strip: moves the arrows left through the hit zone, hands each arrow to the zone
// in turn, stops for the first two with the tutorial hand, and wins the level at its end.
#include <vector>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace GameMechBehaviours::MiniGames {

class DirectionArrow;
class SwipeGenerationBehaviour;

struct BathroomSelfieTutorial {
    bool IsTutoring = false;  // a tutorial stop is showing
    int Total = 0;            // tutorial stops shown so far
    bool Passed = false;      // a right swipe happened less than 0.8 s ago

    void Reflect(engine::Fields& f);
};

class SelfieGameplayManager : public engine::Script {
    ENGINE_COMPONENT(SelfieGameplayManager)
public:
    // Each arrow takes this much of the strip; the zone is the last third of it.
    static constexpr float kArrowPeriod = 180.f;
    static constexpr float kZoneStart = 120.f;
    static constexpr float kTutorialStop = 150.f;
    static constexpr float kFinishX = -2770.f;
    static constexpr int kTutorialStops = 2;

    bool InZone() const { return _inZone; }
    SwipeGenerationBehaviour* swipeGeneration() const { return _swipeGenerationBehaviour.get(); }
    DirectionArrow* CurrentArrow() const { return _currentArrow.get(); }
    const std::vector<engine::Ref<DirectionArrow>>& Arrows() const { return _arrows; }
    BathroomSelfieTutorial Tutorial;

    // Whether touches reach the input image; bound in the scene (to the chat's StartGame).
    void ActiveGameplay(bool value);
    // The input image takes touches only while this is true.
    bool InputActive() const;
    float StripX() const;

    static void RegisterOperations(engine::Operations<SelfieGameplayManager>& ops);
    void Awake() override;
    void Update() override;
    void Reflect(engine::Fields& f) override;

private:
    void IterateArrow();

    engine::Ref<SwipeGenerationBehaviour> _swipeGenerationBehaviour;
    std::vector<engine::Ref<DirectionArrow>> _arrows;
    engine::Ref<DirectionArrow> _currentArrow;
    engine::Ref<engine::RectTransform> _arrowGroup;
    engine::Ref<engine::Image> _inputManagerImage;
    float _flowSpeed = 180.f;
    bool _inZone = false;
    bool _arrowAssigned = false;
    bool _arrowOutOfRange = false;
    bool _gameplayFinished = false;
    int _index = 0;
};

}  // namespace GameMechBehaviours::MiniGames
