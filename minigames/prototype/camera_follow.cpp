/*
 * Moves the camera in two ways: SwitchToView plays a timed move to a view's offset, and
 * FixedUpdate follows the target step by step while _readyToFollow is set. The mask and selfie
 * views clear that flag, and the last callback of their chain sets it again. Start stores the
 * rotation that the normal view later turns back to.
 */
#include "minigames/prototype/camera_follow.h"

#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MiniGames::Tavenly {

ENGINE_REGISTER_COMPONENT(CameraFollow);

void CameraFollow::Reflect(engine::Fields& f) {
    f.Field("CurrentViewType", CurrentViewType);
    f.Field("SelfieOffset", SelfieOffset);
    f.Field("PuttingMaskOffset", PuttingMaskOffset);
    CameraFollowerBase::Reflect(f);
    f.Field("Phone", Phone);
}

void CameraFollow::Start() {
    CameraFollowerBase::Start();
    _defaultRot = transform()->rotation();
}

void CameraFollow::SwitchToView(ViewType viewType) {
    // Stored before the target check, so the view type changes even when there is nothing to move
    // toward.
    CurrentViewType = viewType;
    engine::Transform* target = TargetToFollow.get();
    if (!target) return;
    engine::GameObject* go = gameObject();
    switch (viewType) {
        case ViewType::PuttingMask:
            // Following is off during the move, or the physics step would pull the camera against
            // the tween.
            _readyToFollow = false;
            engine::Tween::Rotate(go, {40.f, 15.f, 0.f}, kMaskViewSeconds);
            // The end point is fixed from where the target stands now. The mask view takes 0.7 s
            // plus 0.3 s to settle, then Selfie another 0.3 s plus 0.3 s, so following resumes
            // after about 1.6 s.
            engine::Tween::Move(go, target->position() + PuttingMaskOffset, kMaskViewSeconds)
                .SetOnComplete([this, go] {
                    engine::Tween::DelayedCall(go, kSettleSeconds,
                                               [this] { SwitchToView(ViewType::Selfie); });
                });
            break;
        case ViewType::Selfie:
            _readyToFollow = false;
            engine::Tween::Move(go, target->position() + SelfieOffset, kSelfieSeconds)
                .SetOnComplete([this, go] {
                    engine::Tween::DelayedCall(go, kSettleSeconds,
                                               [this] { _readyToFollow = true; });
                });
            break;
        case ViewType::Normal:
            // The flag is not cleared first: a follow already running goes on beside the move.
            engine::Tween::Move(go, target->position() + FollowOffset, kNormalSeconds)
                .SetEase(engine::Ease::OutCirc)
                .SetOnComplete([this] { _readyToFollow = true; });
            break;
    }
}

void CameraFollow::FixedUpdate() {
    if (!_readyToFollow || !Enabled || !_followTypeMethod) return;
    if (!TargetToFollow || !_cameraTransform) return;
    const float t = StepT();
    switch (CurrentViewType) {
        case ViewType::Normal:
            _cameraTransform->set_position(_followTypeMethod());
            // Eases out whatever turn another view left behind.
            _cameraTransform->set_rotation(
                engine::Quat::Slerp(_cameraTransform->rotation(), _defaultRot, t));
            break;
        case ViewType::Selfie: {
            // Covers the fraction t of the remaining gap: if t were 0.1, a gap of 10 would shrink
            // to 9, then to 8.1.
            const engine::Vector3 position = engine::Vec3::Lerp(
                _cameraTransform->position(), TargetToFollow->position() + FollowOffset, t);
            _cameraTransform->set_position(position);
            if (!Phone) break;
            const engine::Vector3 look = Phone->position() - position;
            // A camera right at the phone has no direction to look in, so it keeps its last
            // rotation.
            if (engine::Vec3::Normalized(look) == engine::Vec3::zero) break;
            _cameraTransform->set_rotation(
                engine::Quat::Slerp(_cameraTransform->rotation(),
                                    engine::Quat::LookRotation(look, engine::Vec3::up), t));
            break;
        }
        case ViewType::PuttingMask:
            break;
    }
}

}  // namespace GameMechBehaviours::MiniGames::Tavenly
