#pragma once
// The stream-chat quiz the selfie opens: one question panel after another, two answers each.
// A right answer pays 150 popularity (a moment later, with feedback), lifts happiness by 0.1 and
// masks followers; a wrong one costs 50 and 0.1. After the last answer every follower masks up
// and OnComplete is raised. Activating the panel starts a quiz and puts it on cooldown for good.
#include <cstdint>
#include <vector>

#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace GameMechBehaviours::MiniGames::Tavenly {

class TavenlyFollowerBehaviour;

class TavenlyStreamChatInteraction : public engine::Script {
    ENGINE_COMPONENT_NAMED(TavenlyStreamChatInteraction, "Tavenly.TavenlyStreamChatInteraction")
public:
    static constexpr int kRightPopularity = 150;
    static constexpr int kWrongPopularity = -50;
    static constexpr float kHappinessStep = 0.1f;
    static constexpr float kPayDelay = 0.1f;
    static constexpr float kStepDelay = 0.2f;
    static constexpr float kFirstGrowSeconds = 0.4f;
    static constexpr float kShrinkSeconds = 0.5f;
    static constexpr float kGrowSeconds = 0.6f;
    static constexpr float kAnswerMaskSpeed = 1.5f;
    static constexpr float kFinalMaskSpeed = 2.5f;

    engine::Event<> OnComplete;
    bool IsOnCooldown = false;
    std::vector<engine::Ref<engine::GameObject>> ChatParts;
    engine::Ref<engine::ParticleSystem> MaskParticle;
    engine::Ref<engine::ParticleSystem> PeaceParticle;
    std::vector<engine::Ref<TavenlyFollowerBehaviour>> Followers;
    std::vector<engine::Ref<engine::Transform>> FollowerTransforms;

    void OnClick(bool isCorrectChoice);

    int CurrentChatPart() const { return _currentChatPart; }
    // True from an answer until the next panel shows: answers then are not counted.
    bool Stepping() const { return _stepping; }

    void OnEnable() override;
    void OnDisable() override;

    static void RegisterOperations(engine::Operations<TavenlyStreamChatInteraction>& ops);
    void Reflect(engine::Fields& f) override;

private:
    // A random spot still free, or none when every spot is given out.
    engine::Transform* PickSpot();
    // Masks `follower` with a free spot; the spot is no longer free when it took the mask.
    void Mask(TavenlyFollowerBehaviour* follower, float speed);
    void NextStep();

    std::vector<engine::Ref<TavenlyFollowerBehaviour>> _tmp;
    int _currentChatPart = 0;
    bool _stepping = false;
};

}  // namespace GameMechBehaviours::MiniGames::Tavenly
