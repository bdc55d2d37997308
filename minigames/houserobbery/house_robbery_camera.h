#pragma once
// The HouseRobbery camera: its intro ("Enter") ends with an argument-less animation event, which
// raises CameraSet once.
#include "core/util/anim_event_trigger_detector.h"
#include "engine/anim/animator.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace GameMechBehaviours::MiniGames::HouseRobbery {

class HouseRobberyCamera : public engine::Script {
    ENGINE_COMPONENT(HouseRobberyCamera)
public:
    engine::Event<> CameraSet;

    void Initialize();

    void OnDestroy() override;

private:
    void OnIntroEnded();

    engine::Ref<engine::Animator> _animator;
    engine::Ref<Utilities::AnimEventTriggerDetector> _detector;
};

}  // namespace GameMechBehaviours::MiniGames::HouseRobbery
