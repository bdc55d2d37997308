#pragma once
// The root of a OneNightEscaper level: the man and his path, the sleeping woman and the door.
// Every step makes noise on the meter; from 0.2 s after a finger lifts the noise decays every
// physics step until the next step.
#include "engine/anim/animator.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "minigames/onenightescaper/noise_meter_behaviour.h"
#include "minigames/onenightescaper/one_night_escaper_input_manager.h"
#include "minigames/onenightescaper/one_night_escaper_playboy_controller.h"

namespace GameMechBehaviours::MiniGames {

class OneNightEscaperLevelManager : public engine::Script {
    ENGINE_COMPONENT(OneNightEscaperLevelManager)
public:
    static constexpr float kCooldownDelay = 0.2f;

    engine::Event<> OnSuccess;

    engine::Ref<OneNightEscaperPlayboyController> PlayboyController;
    engine::Ref<engine::Animator> WomanAnimator;
    engine::Ref<engine::Animator> DoorAnimator;

    // False (nothing starts) when the man cannot walk.
    bool Initialize(OneNightEscaperInputManager* inputManager, NoiseMeterBehaviour* meter);
    void MakeNoise();
    void NoiseCooldown();
    void LevelCompleted();

    bool Decreasing() const { return _decreasing; }
    float EachStepNoiseFactor() const { return _eachStepNoiseFactor; }
    float NoiseDecreaseFactor() const { return _noiseDecreaseFactor; }

    void FixedUpdate() override;
    void Reflect(engine::Fields& f) override;

private:
    float _eachStepNoiseFactor = 0.1f;
    float _noiseDecreaseFactor = 0.01f;
    engine::Ref<NoiseMeterBehaviour> _noiseMeterBehaviour;
    bool _decreasing = false;
};

}  // namespace GameMechBehaviours::MiniGames
