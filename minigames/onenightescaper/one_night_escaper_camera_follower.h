#pragma once
// OneNightEscaper's camera follower: the shared follower, set up by the manager instead of at
// start, silent without a target, and turning the camera toward a second point as it follows.
#include "engine/content/registry.h"
#include "minigames/common/camera_follower_base.h"

namespace GameMechBehaviours::MiniGames {

class OneNightEscaperCameraFollower : public CameraFollowerBase {
    ENGINE_COMPONENT(OneNightEscaperCameraFollower)
public:
    engine::Ref<engine::Transform> RotationFollower;

    // Off until enabled; the position rule is chosen here once.
    void Initialize();
    void SetMaster(engine::Transform* master, engine::Transform* rotationFollower);

    void Start() override {}
    void LateUpdate() override;
    void Reflect(engine::Fields& f) override;
};

}  // namespace GameMechBehaviours::MiniGames
