#pragma once
// The root of one authored RopeDrop level: the climber, the camera rig and what it hangs under.
#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"

namespace GameMechBehaviours::MiniGames {

class RopeDropCamera;
class RopeDropCharacter;

class RopeDropLevelData : public engine::Script {
    ENGINE_COMPONENT(RopeDropLevelData)
public:
    engine::Ref<RopeDropCharacter> Character;
    engine::Ref<engine::Transform> CameraFollowTransform;
    engine::Ref<RopeDropCamera> RopeCamera;
    engine::Ref<engine::Camera> Camera;

    void Reflect(engine::Fields& f) override;
};

}  // namespace GameMechBehaviours::MiniGames
