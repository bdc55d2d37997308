#pragma once
// The camera rig: an opening animation before play, a pull-away on death, and a glide to the win
// point. It follows the climber by sitting under him in the level until the manager takes it.
#include "core/util/anim_event_trigger_detector.h"
#include "engine/anim/animator.h"
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/transform.h"

namespace GameMechBehaviours::MiniGames {

class RopeDropCamera : public engine::Script {
    ENGINE_COMPONENT(RopeDropCamera)
public:
    static constexpr float kWinMoveTime = 1.5f;

    engine::Event<> OnCameraStartAnimFinshed;

    engine::Ref<engine::Animator> _animator;
    engine::Ref<Utilities::AnimEventTriggerDetector> _animEventTriggerDetector;
    engine::Ref<engine::Transform> _cameraWinTransform;
    bool _finished = false;

    void Initialize(engine::Transform* followTransform);
    void StartAnim();
    void OnDeath();
    void OnWin();

    void OnDestroy() override;
    void Reflect(engine::Fields& f) override;

private:
    void OnAnimEvent(const std::string& key);
};

}  // namespace GameMechBehaviours::MiniGames
