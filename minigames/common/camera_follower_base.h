#pragma once
// A camera kept at an offset from a target: rigidly, or closing in on the goal at a rate per
// second, straight (Lerp) or along an arc about the origin (Slerp). It moves after every other
// per-frame update, so the target has moved first, and never turns the camera.
//
// Without a target it logs "TargetToFollow is null" once when it starts and leaves the camera
// where it is until a target is given.
#include <functional>

#include "engine/base/enum_names.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"

namespace GameMechBehaviours::MiniGames {

enum class FollowType { Rigid = 0, Lerp = 1, Slerp = 2 };

// Slerp of two positions taken as directions from the origin: the direction turns, the length
// goes linearly. Falls back to a straight line when either is at the origin.
engine::Vector3 SlerpPositions(const engine::Vector3& from, const engine::Vector3& to, float t);

class CameraFollowerBase : public engine::Script {
public:
    engine::Ref<engine::Transform> TargetToFollow;
    engine::Vector3 FollowOffset{0.f, 0.f, -10.f};
    float FollowSpeed = 5.f;
    FollowType FollowMethod = FollowType::Lerp;
    // True from the start on; while false the camera stays.
    bool Enabled = false;

    void Start() override;
    void LateUpdate() override;

    // 2 Slerp, 1 Lerp, any other value Rigid.
    void ChangeFollowMethod(FollowType type);
    void SetOffset(const engine::Vector3& offset) { FollowOffset = offset; }

    void Reflect(engine::Fields& f) override;

protected:
    engine::Vector3 Goal() const;
    engine::Vector3 Rigid() const { return Goal(); }
    engine::Vector3 Lerp() const;
    engine::Vector3 Slerp() const;
    float StepT() const;

    engine::Ref<engine::Transform> _cameraTransform;
    std::function<engine::Vector3()> _followTypeMethod;
};

}  // namespace GameMechBehaviours::MiniGames

template <>
struct engine::EnumNames<GameMechBehaviours::MiniGames::FollowType> {
    static const EnumTable& Get();
};
