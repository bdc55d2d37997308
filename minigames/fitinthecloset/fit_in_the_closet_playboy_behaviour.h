#pragma once
// The lover's body: its limbs are the handles below it. They show whenever the body is switched
// on; each limb that reaches its zone makes him smile, and all of them in place raises OnFit.
#include <vector>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {
class Animator;
}

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

class FitInTheClosetBodyPartBehaviour;

class FitInTheCloset_PlayboyBehaviour : public engine::Script {
    ENGINE_COMPONENT(FitInTheCloset_PlayboyBehaviour)
public:
    engine::Event<> OnFit;
    engine::Ref<engine::Animator> Animator;

    // False, with the reason logged, when the body has no limbs to play with.
    bool Initialize();
    void OnSafeReachedCheck();
    void Dispose();

    const std::vector<engine::Ref<FitInTheClosetBodyPartBehaviour>>& Limbs() const {
        return _bodyPartBehaviours;
    }

    void OnEnable() override;
    void Reflect(engine::Fields& f) override;

private:
    std::vector<engine::Ref<FitInTheClosetBodyPartBehaviour>> _bodyPartBehaviours;
};

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
