#pragma once
// The prototype's camera: trails the character in the physics step (Normal), swings in for the
// selfie (Selfie: drifting back toward the normal offset while it keeps the phone in view), and
// a mask view no one asks for yet (PuttingMask, which hands over to Selfie).
#include "minigames/common/camera_follower_base.h"
#include "minigames/prototype/tavenly_types.h"

namespace GameMechBehaviours::MiniGames::Tavenly {

class CameraFollow : public CameraFollowerBase {
    ENGINE_COMPONENT_NAMED(CameraFollow, "Tavenly.CameraFollow")
public:
    static constexpr float kMaskViewSeconds = 0.7f;
    static constexpr float kSelfieSeconds = 0.3f;
    static constexpr float kNormalSeconds = 0.3f;
    static constexpr float kSettleSeconds = 0.3f;

    ViewType CurrentViewType = ViewType::Normal;
    engine::Vector3 SelfieOffset{0.2f, 5.f, -0.7f};
    engine::Vector3 PuttingMaskOffset{-15.f, 5.f, -0.7f};
    engine::Ref<engine::Transform> Phone;

    void SwitchToView(ViewType viewType);
    bool ReadyToFollow() const { return _readyToFollow; }

    void Start() override;
    void LateUpdate() override {}
    void FixedUpdate() override;
    void Reflect(engine::Fields& f) override;

private:
    engine::Quaternion _defaultRot{1, 0, 0, 0};
    bool _readyToFollow = true;
};

}  // namespace GameMechBehaviours::MiniGames::Tavenly
