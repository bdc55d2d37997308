#include "minigames/handledates/handle_dates_npc_behaviour.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "core/util/extensions.h"
#include "core/util/random.h"
#include "engine/anim/animator.h"
#include "engine/content/reflect.h"
#include "engine/core/log.h"

const engine::EnumTable& engine::EnumNames<GameMechBehaviours::MiniGames::StartingStyle>::Get() {
    static const EnumTable t{{{"Standing", 0}, {"Sitting", 1}}};
    return t;
}

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(HandleDatesNPCBehaviour);

namespace {
bool IsIdleClip(std::string name) {
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name.find("idle") != std::string::npos;
}
}  // namespace

void HandleDatesNPCBehaviour::Reflect(engine::Fields& f) {
    f.Field("StartingStyle", StartingStyle);
    f.Field("IdleAnims", IdleAnims);
    f.Field("_animator", _animator);
}

void HandleDatesNPCBehaviour::Initialize() {
    auto* animator = _animator.get();
    if (!animator) {
        engine::Log::Error("HandleDatesNPCBehaviour {}: no animator", gameObject()->name());
        return;
    }
    animator->SetFloat("CycleOffset", Utilities::Random::Range(kMinCycleOffset, kMaxCycleOffset));
    if (StartingStyle == MiniGames::StartingStyle::Sitting) {
        animator->SetBool("Sit", true);
        return;
    }
    auto base = animator->runtimeAnimatorController();
    if (!base) return;
    if (IdleAnims.empty()) {
        engine::Log::Error("HandleDatesNPCBehaviour {}: no idle clips to pick from",
                           gameObject()->name());
        return;
    }
    auto overrideController = std::make_shared<engine::AnimatorOverrideController>(base);
    engine::AnimatorOverrideController::Overrides overrides;
    for (const auto& clip : base->animationClips()) {
        if (IsIdleClip(clip.name))
            overrides.emplace_back(clip, Utilities::Extensions::PickRandom(IdleAnims));
        else
            overrides.emplace_back(clip, clip);
    }
    overrideController->ApplyOverrides(overrides);
    // A new controller starts from its parameters' defaults: the offset drawn above is carried
    // over, or every standing extra would move in step again.
    const float offset = animator->GetFloat("CycleOffset");
    animator->set_runtimeAnimatorController(overrideController);
    animator->SetFloat("CycleOffset", offset);
}

}  // namespace GameMechBehaviours::MiniGames
