#pragma once
// The prototype's character: walks with the floating d-pad as the HandleDates playboy does
// (every drag re-runs Walking, a release stops), turns to face the way it goes, and in an area
// enjoys or eats, its bar above it stepping up and the stat stored. The selfie area puts the
// mask on (input off) and, from the mask clip's event, opens the stream quiz; the quiz's end
// brings it back to walking.
//
// Mode table (the Mode setter):
//   Idle            stop: nothing asked, turning to the screen's bottom, body still and
//                   kinematic, input on;
//                   "Selfie", "Walk", "Cheer" off
//   Enjoying        bar icon, bar shown and grown; "Walk" off, "Cheer" on
//   Walking         rise particles off; bar hidden and shrunk; "Cheer" off, "Walk" on
//   StreamingPhone  "Walk", "Cheer" off, "Selfie" on
//   Cleaning        nothing more
//   Eating          bar icon, bar shown and grown; "Walk", "Cheer", "Selfie" off
//   PuttingMask     "Walk", "Cheer", "Selfie" off, trigger "PuttingMask"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "minigames/common/dpad_walker.h"
#include "minigames/prototype/tavenly_types.h"

namespace engine {
class Animator;
class Camera;
class GameObject;
class ParticleSystem;
class Rigidbody;
}  // namespace engine

namespace GameMechBehaviours::MiniGames::Tavenly {

class CameraFollow;
class TavenlyCharacterBarController;
class TavenlyInputManager;
class TavenlyStatController;
class TavenlyStreamChatInteraction;

class TavenlyCharacterBehaviour : public engine::Script {
    ENGINE_COMPONENT_NAMED(TavenlyCharacterBehaviour, "Tavenly.TavenlyCharacterBehaviour")
public:
    static constexpr float kFirstStatDelay = 0.1f;
    static constexpr float kBarSeconds = 0.1f;
    static constexpr float kColorSeconds = 0.1f;
    static constexpr float kRiseParticleRate = 7.f;
    static constexpr float kStreamDelay = 0.3f;
    static constexpr float kChatDelay = 0.5f;
    static constexpr float kBackToIdleDelay = 0.3f;

    engine::Ref<TavenlyStatController> HappinessStat;
    engine::Ref<TavenlyStatController> HungerinessStat;
    engine::Ref<TavenlyStatController> HygieneStat;
    engine::Ref<Tavenly::TavenlyCharacterBarController> TavenlyCharacterBarController;
    engine::Ref<engine::Camera> Camera;
    engine::Ref<engine::GameObject> BarCanvas;
    engine::Ref<TavenlyStreamChatInteraction> ChatInteraction;
    engine::Ref<engine::ParticleSystem> IncreaseParticle;
    bool inputDisabled = false;

    PlayerMode Mode() const { return _currentMode; }
    void SetMode(PlayerMode mode);

    void OnDragged(engine::Vector3 ratio);
    void OnSelected(engine::Vector3 ratio);
    void OnReleased();
    void ChangeBackToWalking();
    void ActivateMaskOnFace();
    void PlayBustedSequence();
    void Dispose();

    // Red to a quarter, yellow below 0.6, green from there.
    static engine::Color BarColor(float fill);

    engine::Rigidbody* Body() const { return _body.get(); }
    const engine::Vector3& TargetMovDir() const { return _walker.targetMovDir; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider* other) override;

    static void RegisterOperations(engine::Operations<TavenlyCharacterBehaviour>& ops);
    void Reflect(engine::Fields& f) override;

private:
    void Initialize();
    void Subscribe(bool on);
    // Velocities zero, nothing asked, body kinematic: the character stands where it is.
    void Stop();
    void ShowBar(bool shown);
    void HandleUIBar(bool rising);
    void HandleUIBarColor(float fill);
    void WriteFill(float value);

    engine::Ref<TavenlyInputManager> _inputManager;
    engine::Ref<engine::Animator> _playerAnimator;
    engine::Ref<engine::Rigidbody> _body;
    float _uiBarChangeOffset = 0.1f;
    float _speed = 0.f;
    engine::Ref<engine::GameObject> _maskOnFace;
    PlayerMode _currentMode = PlayerMode::Idle;
    DpadWalker _walker;
    float _lerpTimeMov = 20.f;
    float _lerpTimeRot = 20.f;
    bool _isColoring = false;
    engine::Ref<CameraFollow> _cameraFollow;
    bool _subscribed = false;
};

}  // namespace GameMechBehaviours::MiniGames::Tavenly
