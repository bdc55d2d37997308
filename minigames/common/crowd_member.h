#pragma once
// What a crowd member does when it starts, for every minigame with a crowd: its cycle begins at
// a random offset so the crowd does not move in step; a sitting one sits ("Sit"), a standing one
// plays a random idle of its own in place of every idle clip of its controller.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/base/enum_names.h"

namespace GameMechBehaviours::MiniGames {

enum class StartingStyle { Standing = 0, Sitting = 1 };

struct CrowdMember {
    static constexpr float kMinCycleOffset = 0.1f;
    static constexpr float kMaxCycleOffset = 1.f;

    // `who` names the member in error lines ("<Type> <object>").
    static void Start(engine::Animator* animator, StartingStyle style,
                      std::vector<engine::AnimationClip>& idleAnims, const std::string& who);
};

}  // namespace GameMechBehaviours::MiniGames

template <>
struct engine::EnumNames<GameMechBehaviours::MiniGames::StartingStyle> {
    static const EnumTable& Get();
};
