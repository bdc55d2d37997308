#pragma once
// The playboy: walks on the ground plane at full speed in the d-pad's direction and turns to
// face it, stops facing world -z when the finger lifts. A meet area he walks into stops him and
// starts its date; a flower he walks over is his to give. The level drives him through a date:
// back to walking after a won one, the slap view and the slap after a lost one, dancing at the
// end.
//
// Mode table (the Mode setter):
//   Idle     stop: no movement asked, facing -z, body still and kinematic, input on, "Walk" off
//   Walking  "Walk" on
//   Slapped  "Walk" off, trigger "Slapped"
//   Dancing  input off for good, "Walk" off, triggers "Dance" then "Slapped"
#include "engine/anim/animator.h"
#include "engine/base/enum_names.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/physics/rigidbody.h"
#include "minigames/common/dpad_walker.h"
#include "minigames/handledates/handle_dates_camera_follower.h"

namespace engine {
class Camera;
}  // namespace engine

namespace GameMechBehaviours::MiniGames {

class HandleDatesInputManager;
class HandleDatesMeetArea;
class HandleDatesPartnerBehaviour;

enum class PlayboyMode { Idle = 0, Walking = 1, Slapped = 2, Dancing = 3 };

class HandleDatesPlayboyController : public engine::Script {
    ENGINE_COMPONENT(HandleDatesPlayboyController)
public:
    static constexpr float kHideBodyDelay = 0.3f;
    static constexpr float kActivateAreaDelay = 0.5f;
    static constexpr float kBackToIdleDelay = 0.3f;

    engine::Ref<HandleDatesInputManager> InputManager;
    engine::Ref<engine::Transform> EyeViewTransform;
    engine::Ref<engine::GameObject> BodyMesh;
    bool inputDisabled = false;
    bool _haveSpecialGift = false;

    void Initialize(HandleDatesInputManager* inputManager, engine::Camera* camera);

    PlayboyMode Mode() const { return _currentMode; }
    void SetMode(PlayboyMode mode);

    void Dispose();
    void StartDate(HandleDatesPartnerBehaviour* partnerBehaviour, HandleDatesMeetArea* meetArea);
    void SwitchToSlapView(engine::Transform* target);
    void GetSlapped();
    void ChangeBackToWalking();
    void HideFlower();

    void OnDragged(engine::Vector3 dpadRatio);
    void OnSelected(engine::Vector3 dragRatio);
    void OnReleased();

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;

    engine::Animator* PlayerAnimator() const { return _playerAnimator.get(); }
    engine::Rigidbody* Body() const { return _body.get(); }
    HandleDatesCameraFollower* CameraFollow() const { return _cameraFollow.get(); }
    engine::GameObject* Flower() const { return _flower.get(); }
    const engine::Vector3& TargetMovDir() const { return _walker.targetMovDir; }
    float Speed() const { return _speed; }

    void Reflect(engine::Fields& f) override;

private:
    void Subscribe(bool on);

    engine::Ref<engine::Animator> _playerAnimator;
    engine::Ref<engine::Rigidbody> _body;
    float _speed = 10.f;
    engine::Ref<engine::GameObject> _flower;
    PlayboyMode _currentMode = PlayboyMode::Idle;
    DpadWalker _walker;
    float _lerpTimeMov = 20.f;
    float _lerpTimeRot = 20.f;
    engine::Ref<HandleDatesCameraFollower> _cameraFollow;
    bool _subscribed = false;
};

}  // namespace GameMechBehaviours::MiniGames

template <>
struct engine::EnumNames<GameMechBehaviours::MiniGames::PlayboyMode> {
    static const EnumTable& Get();
};
