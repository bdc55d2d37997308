/*
 * Turns d-pad events, trigger contacts and outside calls into the playboy's movement, animation
 * and camera views. The drag handler steers a walker that Update uses to turn him and FixedUpdate
 * to move his body, and the input handlers and both updates do nothing while inputDisabled is set.
 * Touching an enabled meet area sets that flag and starts two chained delays that end by
 * activating the area; Idle mode clears the flag again. Initialize has to run before input can
 * arrive, because it stores the manager that the subscription uses.
 */
#include "minigames/handledates/handle_dates_playboy_controller.h"

#include "engine/anim/animator.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/tween/tween.h"
#include "minigames/handledates/handle_dates_camera_follower.h"
#include "minigames/handledates/handle_dates_input_manager.h"
#include "minigames/handledates/handle_dates_meet_area.h"
#include "minigames/handledates/handle_dates_partner_behaviour.h"
#include "minigames/handledates/handle_dates_special_gift.h"

// The numbers repeat the values of PlayboyMode, so the enum and this table have to change
// together.
const engine::EnumTable& engine::EnumNames<GameMechBehaviours::MiniGames::PlayboyMode>::Get() {
    static const EnumTable t{{{"Idle", 0}, {"Walking", 1}, {"Slapped", 2}, {"Dancing", 3}}};
    return t;
}

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(HandleDatesPlayboyController);

namespace {
// Turns about world up only: the two stand upright whatever the heights of the points they face.
void FaceOnGround(engine::Transform* who, const engine::Transform* target) {
    engine::Vector3 at = target->position();
    at.y = who->position().y;
    // A target straight above or below him has no ground direction left once its height is
    // replaced, so he keeps his present facing.
    if (engine::Vec3::Distance(at, who->position()) < 1e-4f) return;
    who->LookAt(at);
}
}  // namespace

// The mode, inputDisabled and _haveSpecialGift are left out: they are run-time state and start
// from the header's defaults.
void HandleDatesPlayboyController::Reflect(engine::Fields& f) {
    f.Field("_playerAnimator", _playerAnimator);
    f.Field("_body", _body);
    f.Field("_speed", _speed);
    f.Field("_flower", _flower);
    f.Field("EyeViewTransform", EyeViewTransform);
    f.Field("BodyMesh", BodyMesh);
    f.Field("_lerpTimeMov", _lerpTimeMov);
    f.Field("_lerpTimeRot", _lerpTimeRot);
    f.Field("_cameraFollow", _cameraFollow);
}

void HandleDatesPlayboyController::Awake() {
    // The body and the animator sit on the playboy's own object unless authored elsewhere.
    if (!_body) _body = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
    if (!_playerAnimator)
        _playerAnimator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
}

void HandleDatesPlayboyController::Initialize(HandleDatesInputManager* inputManager,
                                              engine::Camera* camera) {
    InputManager = engine::Ref<HandleDatesInputManager>(inputManager);
    // An authored follower is kept with whatever target it has; just one found on the camera here
    // is pointed at the playboy.
    if (!_cameraFollow && camera) {
        _cameraFollow = engine::Ref<HandleDatesCameraFollower>(
            camera->GetComponent<HandleDatesCameraFollower>());
        if (_cameraFollow)
            _cameraFollow->TargetToFollow = engine::Ref<engine::Transform>(transform());
    }
    inputDisabled = false;
    Subscribe(true);
    _walker.currentRotDir = engine::Vec3::up;
}

void HandleDatesPlayboyController::Subscribe(bool on) {
    DpadWalker::Subscribe(InputManager.get(), this, on, _subscribed);
}

// There is no check for an unchanged mode, so asking for Slapped twice sets its trigger twice.
void HandleDatesPlayboyController::SetMode(PlayboyMode mode) {
    _currentMode = mode;
    auto* animator = _playerAnimator.get();
    switch (mode) {
        case PlayboyMode::Idle:
            _walker.Halt(_body.get());
            // Idle is what gives input back after a date, so a caller that wants him stopped and
            // locked must set inputDisabled after this mode, not before it.
            inputDisabled = false;
            if (animator) animator->SetBool("Walk", false);
            break;
        case PlayboyMode::Walking:
            if (animator) animator->SetBool("Walk", true);
            break;
        case PlayboyMode::Slapped:
            if (animator) {
                animator->SetBool("Walk", false);
                animator->SetTrigger("Slapped");
            }
            break;
        case PlayboyMode::Dancing:
            // Unsubscribing comes first, so a finger still on the d-pad cannot bring Walking back
            // over the dance.
            Dispose();
            if (animator) {
                animator->SetBool("Walk", false);
                animator->SetTrigger("Dance");
                animator->SetTrigger("Slapped");
            }
            break;
    }
}

void HandleDatesPlayboyController::Dispose() {
    inputDisabled = true;
    Subscribe(false);
}

void HandleDatesPlayboyController::OnSelected(engine::Vector3) {
    if (inputDisabled) return;
    // Idle left the body kinematic; the touch releases it before a drag asks for movement.
    if (auto* body = _body.get()) body->set_isKinematic(false);
}

void HandleDatesPlayboyController::OnDragged(engine::Vector3 ratio) {
    if (inputDisabled) return;
    _walker.Steer(ratio);
    if (_currentMode != PlayboyMode::Walking) SetMode(PlayboyMode::Walking);
}

void HandleDatesPlayboyController::OnReleased() {
    // Lifting the finger during a date must not reach Idle, which would unlock input and let him
    // walk off.
    if (inputDisabled) return;
    SetMode(PlayboyMode::Idle);
}

void HandleDatesPlayboyController::Update() {
    if (inputDisabled) return;
    _walker.Turn(transform(), _lerpTimeRot);
}

void HandleDatesPlayboyController::FixedUpdate() {
    if (inputDisabled) return;
    _walker.Move(_body.get(), _lerpTimeMov, _speed);
}

void HandleDatesPlayboyController::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::GameObject* go = other->gameObject();
    if (auto* area = go->GetComponent<HandleDatesMeetArea>(); area && area->IsEnable) {
        // The order matters: Idle switches input on, and the next line takes it away for the date.
        SetMode(PlayboyMode::Idle);
        inputDisabled = true;
        auto* partner = area->PartnerBehaviour.get();
        if (partner && EyeViewTransform) FaceOnGround(partner->transform(), EyeViewTransform.get());
        if (partner && partner->LookAtTransform)
            FaceOnGround(transform(), partner->LookAtTransform.get());
        // Cleared before the date starts, so touching the same area again starts no second one.
        area->IsEnable = false;
        StartDate(partner, area);
    }
    if (auto* gift = go->GetComponent<HandleDatesSpecialGift>(); gift && !gift->IsTaken) {
        if (auto* flower = _flower.get()) flower->SetActive(true);
        _haveSpecialGift = true;
        gift->PickUp();
    }
}

void HandleDatesPlayboyController::StartDate(HandleDatesPartnerBehaviour* partnerBehaviour,
                                             HandleDatesMeetArea* meetArea) {
    if (auto* follow = _cameraFollow.get()) {
        if (partnerBehaviour && partnerBehaviour->EyeViewHeight)
            follow->CurrentPartner = partnerBehaviour->EyeViewHeight;
        follow->SwitchToView(CameraType::MeetingPartner);
    }
    engine::Ref<HandleDatesMeetArea> area(meetArea);
    // The second delay is created inside the first, so they add up: the body hides 0.3 s after the
    // contact and the area activates at 0.3 + 0.5 = 0.8 s. The flower flag is read at that last
    // moment, not when the date began.
    engine::Tween::DelayedCall(gameObject(), kHideBodyDelay, [this, area] {
        if (auto* body = BodyMesh.get()) body->SetActive(false);
        engine::Tween::DelayedCall(gameObject(), kActivateAreaDelay, [this, area] {
            if (auto* a = area.get()) a->Activate(_haveSpecialGift);
        });
    });
}

void HandleDatesPlayboyController::SwitchToSlapView(engine::Transform* target) {
    // StartDate hid the body for the close view of the partner; the slap needs it visible again.
    if (auto* body = BodyMesh.get()) body->SetActive(true);
    if (auto* follow = _cameraFollow.get()) {
        follow->CurrentPartner = engine::Ref<engine::Transform>(target);
        follow->SwitchToView(CameraType::SlapView);
    }
}

void HandleDatesPlayboyController::GetSlapped() {
    // Sets the trigger alone: the mode and the input lock stay as they were.
    if (auto* animator = _playerAnimator.get()) animator->SetTrigger("Slapped");
}

void HandleDatesPlayboyController::ChangeBackToWalking() {
    if (auto* body = BodyMesh.get()) body->SetActive(true);
    if (auto* follow = _cameraFollow.get()) follow->SwitchToView(CameraType::Normal);
    if (auto* animator = _playerAnimator.get()) animator->SetBool("Walk", false);
    // Despite the method's name he ends in Idle. Input stays locked for these 0.3 s, until Idle
    // clears the flag.
    engine::Tween::DelayedCall(gameObject(), kBackToIdleDelay,
                               [this] { SetMode(PlayboyMode::Idle); });
}

void HandleDatesPlayboyController::HideFlower() {
    if (auto* flower = _flower.get()) flower->SetActive(false);
    // Cleared along with the visible flower, so the next area is activated without one.
    _haveSpecialGift = false;
}

}  // namespace GameMechBehaviours::MiniGames
