#pragma once
// A crowd extra. Each starts its cycle at a random offset so the crowd does not move in step;
// a sitting one sits ("Sit"), a standing one plays a random idle of its own in place of every
// idle clip of its controller.
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/base/enum_names.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace GameMechBehaviours::MiniGames {

enum class StartingStyle { Standing = 0, Sitting = 1 };

class HandleDatesNPCBehaviour : public engine::Script {
    ENGINE_COMPONENT(HandleDatesNPCBehaviour)
public:
    static constexpr float kMinCycleOffset = 0.1f;
    static constexpr float kMaxCycleOffset = 1.f;

    GameMechBehaviours::MiniGames::StartingStyle StartingStyle =
        GameMechBehaviours::MiniGames::StartingStyle::Standing;
    std::vector<engine::AnimationClip> IdleAnims;

    void Initialize();

    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::Animator> _animator;
};

}  // namespace GameMechBehaviours::MiniGames

template <>
struct engine::EnumNames<GameMechBehaviours::MiniGames::StartingStyle> {
    static const EnumTable& Get();
};
