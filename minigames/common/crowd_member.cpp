/*
 * Sets up one crowd member's animator in a single pass. The random cycle offset comes first
 * because both styles need it; sitting members are then done, while standing ones get an override
 * controller that replaces idle clips and keeps the rest. A missing animator or an empty clip list
 * is logged under the member's name.
 */
#include "minigames/common/crowd_member.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "core/util/extensions.h"
#include "core/util/random.h"
#include "engine/core/log.h"

const engine::EnumTable& engine::EnumNames<GameMechBehaviours::MiniGames::StartingStyle>::Get() {
    static const EnumTable t{{{"Standing", 0}, {"Sitting", 1}}};
    return t;
}

namespace GameMechBehaviours::MiniGames {

namespace {
bool IsIdleClip(std::string name) {
    // The name is a copy, so lowercasing it leaves the clip alone; "Idle_01" and "StandIdle" both
    // match. Taking unsigned char matters because tolower is undefined for negative values.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name.find("idle") != std::string::npos;
}
}  // namespace

void CrowdMember::Start(engine::Animator* animator, StartingStyle style,
                        std::vector<engine::AnimationClip>& idleAnims, const std::string& who) {
    if (!animator) {
        engine::Log::Error("{}: no animator", who);
        return;
    }
    animator->SetFloat("CycleOffset", Utilities::Random::Range(kMinCycleOffset, kMaxCycleOffset));
    if (style == StartingStyle::Sitting) {
        animator->SetBool("Sit", true);
        return;
    }
    auto base = animator->runtimeAnimatorController();
    if (!base) return;
    if (idleAnims.empty()) {
        engine::Log::Error("{}: no idle clips to pick from", who);
        return;
    }
    auto overrideController = std::make_shared<engine::AnimatorOverrideController>(base);
    engine::AnimatorOverrideController::Overrides overrides;
    // Each idle clip gets its own draw, so one member's idles may differ; other clips map to
    // themselves.
    for (const auto& clip : base->animationClips()) {
        if (IsIdleClip(clip.name))
            overrides.emplace_back(clip, Utilities::Extensions::PickRandom(idleAnims));
        else
            overrides.emplace_back(clip, clip);
    }
    overrideController->ApplyOverrides(overrides);
    // A new controller starts from its parameters' defaults: the offset drawn above is carried
    // over, or every standing member would move in step again.
    const float offset = animator->GetFloat("CycleOffset");
    animator->set_runtimeAnimatorController(overrideController);
    animator->SetFloat("CycleOffset", offset);
}

}  // namespace GameMechBehaviours::MiniGames
