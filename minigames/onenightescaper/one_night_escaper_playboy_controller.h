#pragma once
// The man sneaking out: one step toward the next point of his path per tap, and only when the
// last step has landed (the step clips call ReadyToTakeStep) or he has turned toward the next
// point. Entering the last point's trigger is the escape.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/event_system.h"
#include "minigames/onenightescaper/one_night_escaper_camera_follower.h"
#include "minigames/onenightescaper/one_night_escaper_input_manager.h"

namespace GameMechBehaviours::MiniGames {

class OneNightEscaperPlayboyController : public engine::Script {
    ENGINE_COMPONENT(OneNightEscaperPlayboyController)
public:
    static constexpr float kTurnTime = 0.3f;

    engine::Event<> OnEscaped;
    engine::Event<> OnStepTaken;
    engine::Event<> OnCooldownStart;

    engine::Ref<OneNightEscaperCameraFollower> CameraFollower;
    engine::Ref<engine::Transform> BackFollowerOffset;
    engine::Ref<engine::Animator> PlayboyAnimator;
    engine::Ref<engine::Rigidbody> PlayboyRigidbody;

    // False (nothing starts) when the path is empty.
    bool Initialize(OneNightEscaperInputManager* inputManager);
    void OnSelect(const engine::PointerEventData& data);
    void Release();
    void ReadyToTakeStep();
    void Dispose();

    bool IsReady() const { return _readyTakeStep; }
    bool IsEnabled() const { return _enabled; }
    int CurrentIndex() const { return _currentIndex; }
    int PathLength() const { return static_cast<int>(_path.size()); }
    engine::Transform* CurrentTarget() const { return _currentTargetPath.get(); }

    void OnTriggerEnter(engine::Collider* other) override;
    static void RegisterOperations(engine::Operations<OneNightEscaperPlayboyController>& ops);
    void Reflect(engine::Fields& f) override;

private:
    std::vector<engine::Ref<engine::Transform>> _path;
    float _speed = 1.f;
    engine::Ref<OneNightEscaperInputManager> _inputManager;
    bool _firstStep = false;
    bool _readyTakeStep = false;
    bool _enabled = false;
    engine::Ref<engine::Transform> _currentTargetPath;
    int _currentIndex = -1;
    engine::EventToken _selectToken, _releaseToken;
};

}  // namespace GameMechBehaviours::MiniGames
