#pragma once
// The money gun's drag: drags move the aim target in world x and y inside the clamps, the
// shooter follows it with half-life smoothing and turns towards it (yaw 7 and pitch -10 degrees
// per unit of the clamped target). A finger held down sprays banknotes and pulses a light
// haptic every 0.125 s.
//
// Press and release are heard from Start; drags only after Initialize, which the scene calls
// when play begins. Nothing happens per frame before the first drag, so a press before it
// sprays nothing until the finger moves.
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/render/particle_system.h"
#include "engine/ui/event_system.h"
#include "minigames/sugardaddyexperience/money_gun_camera_follow.h"
#include "minigames/sugardaddyexperience/money_gun_input_manager.h"

namespace GameMechBehaviours::MiniGames {

class MoneyGunController : public engine::Script {
    ENGINE_COMPONENT(MoneyGunController)
public:
    static constexpr float kPulseSeconds = 0.125f;
    static constexpr float kPulseIntensity = 0.75f;
    static constexpr float kPulseSharpness = 1.f;
    static constexpr float kPitchPerUnit = -10.f;
    static constexpr float kYawPerUnit = 7.f;

    engine::Event<> OnCancel;
    engine::Ref<engine::ParticleSystem> MoneyEmitter;
    engine::Ref<engine::Transform> CharacterModel;
    float ControlLerpSensitivity = 15.f;
    engine::Vector3 vel{0.f, 0.f, 0.f};

    void Start() override;
    void Update() override;

    void Initialize();
    void Dispose();
    void Move(const engine::PointerEventData& data);
    void MoveTargetWithLerp();
    void OnObjectSelected();
    void OnObjectRelease();
    void EmitParticle(bool emit);
    void DiscontinuousVibration();

    // The model's turn for an aim target at `target`.
    static engine::Vector3 TiltFor(const engine::Vector3& target, const engine::Vector3& euler);

    MoneyGunCameraFollow* cameraFollow() const { return _cameraFollow.get(); }
    engine::Transform* target() const { return _targetPosWithoutLerp.get(); }
    const engine::Vector3& currentEulerAngles() const { return _currentEulerAngles; }
    bool firstTouch() const { return _firstTouch; }
    bool emitting() const { return _particleEmitOnce; }
    bool initialized() const { return _dragSubscribed; }

    static void RegisterOperations(engine::Operations<MoneyGunController>& ops);
    void Reflect(engine::Fields& f) override;

private:
    engine::Vector3 _currentEulerAngles{0.f, 0.f, 0.f};
    engine::Ref<MoneyGunInputManager> _inputManager;
    engine::Ref<MoneyGunCameraFollow> _cameraFollow;
    engine::Ref<engine::Transform> _targetPosWithoutLerp;
    float _stepSize = 0.01f;
    float _xMin = -1.f;
    float _xMax = 1.f;
    float _yMin = -1.f;
    float _yMax = 1.f;
    engine::Vector3 _charModelPos{0.f, 0.f, 0.f};
    bool _firstTouch = true;
    bool _particleEmit = false;
    bool _particleEmitOnce = false;
    float _elapsed = 0.f;
    bool _discontinuousPlaying = false;
    bool _pressSubscribed = false;
    bool _dragSubscribed = false;
};

}  // namespace GameMechBehaviours::MiniGames
