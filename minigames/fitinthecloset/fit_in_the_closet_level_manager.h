#pragma once
// The root of one FitInTheCloset level: the room, the lover, the husband at the door and the
// closet. The room's authored events start the gameplay and report the end; the lover's fit wins,
// the timer running out loses.
#include <string>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {
class Animator;
class Camera;
class ParticleSystem;
class Sprite;
class Transform;
}  // namespace engine

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

class FitInTheCloset_PlayboyBehaviour;
class FitInTheClosetTimer;

class FitInTheClosetLevelManager : public engine::Script {
    ENGINE_COMPONENT(FitInTheClosetLevelManager)
public:
    static constexpr float kClockDelay = 1.f;
    static constexpr float kSuccessDelay = 0.3f;
    static constexpr float kMoveSeconds = 0.2f;
    static constexpr float kFailedDelay = 0.4f;

    engine::Event<bool> OnEnd;
    engine::Ref<FitInTheCloset_PlayboyBehaviour> PlayboyBehaviour;
    engine::Ref<engine::Transform> EndTransform;
    engine::Ref<engine::Animator> EnvironmentAnimator;
    engine::Ref<engine::Animator> HusbandAnimator;
    engine::Ref<engine::Camera> Camera;
    // Authored by name.
    std::string ScaredManIcon;
    engine::Ref<engine::ParticleSystem> KnockParticle;
    bool IsFinished = false;

    void Initialize(FitInTheClosetTimer* timer);
    void StartTheLevel();
    void OnSuccess();
    void OnFail();

    // For authored events.
    void StartGameplay();
    void KnockDoor();
    void InvokeSuccess();
    void InvokeFailed();
    void DeactivatePlayboyBody();

    FitInTheClosetTimer* Timer() const;
    engine::Sprite* ScaredManSprite() const;

    static void RegisterOperations(engine::Operations<FitInTheClosetLevelManager>& ops);
    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<FitInTheClosetTimer> _timer;
};

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
