#pragma once
// HandleDates' camera: it trails the playboy in the Normal view, closes in on the partner's face
// during a date (MeetingPartner) and swings to the slap view after a lost one. It follows in
// the physics step, from Initialize on, and only while ReadyToFollow is set; the date flow
// clears the flag to hold the camera still. In Normal it turns back to its authored rotation,
// in the close views it turns toward CurrentPartner.
//
// Without a target it logs "TargetToFollow is null" once and holds still.
#include "minigames/common/camera_follower_base.h"

namespace GameMechBehaviours::MiniGames {

enum class CameraType { Normal = 0, MeetingPartner = 1, SlapView = 2 };

class HandleDatesCameraFollower : public CameraFollowerBase {
    ENGINE_COMPONENT(HandleDatesCameraFollower)
public:
    static constexpr float kMeetingPartnerSeconds = 0.4f;
    static constexpr float kSlapViewSeconds = 0.3f;
    static constexpr float kNormalSeconds = 0.3f;

    HandleDatesCameraFollower();

    CameraType CurrentViewType = CameraType::Normal;
    engine::Vector3 MeetingPartnerOffset{0.2f, 5.f, -0.7f};
    engine::Vector3 SlapViewOffset{0.2f, 5.f, -0.7f};
    engine::Ref<engine::Transform> CurrentPartner;
    bool ReadyToFollow = false;

    void Initialize();
    void SwitchToView(CameraType viewType);

    // The follow starts from Initialize, not at creation, and says nothing then.
    void Start() override {}
    void LateUpdate() override {}
    void FixedUpdate() override;

    const engine::Quaternion& DefaultRotation() const { return _defaultRot; }

    static void RegisterOperations(engine::Operations<HandleDatesCameraFollower>& ops);
    void Reflect(engine::Fields& f) override;

private:
    // One step of the close views: toward the playboy plus the view's offset, turning toward
    // CurrentPartner.
    void CloseFollow(float dt);
    bool HasTarget();

    engine::Quaternion _defaultRot{1, 0, 0, 0};
    bool _missingTargetLogged = false;
};

}  // namespace GameMechBehaviours::MiniGames

template <>
struct engine::EnumNames<GameMechBehaviours::MiniGames::CameraType> {
    static const EnumTable& Get();
};
