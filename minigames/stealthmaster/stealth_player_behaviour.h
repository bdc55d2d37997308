#pragma once
// The thief's movement: pressing the stick walks him at full speed in the smoothed stick
// direction, lifting it turns him into a statue facing the camera. A hint shows 2 s after the
// start and again 7 s after a release when no press came in between.
#include "engine/anim/animator.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "engine/physics/rigidbody.h"
#include "minigames/common/dpad_walker.h"

class JoystickRatio_InputManager;

namespace GameMechBehaviours::MiniGames {

namespace StealthMaster {
enum class PlayerMode { Idle = 0, Normal = 1, Stone = 2, Busted = 3 };
}  // namespace StealthMaster

class StealthPlayerBehaviour : public engine::Script {
    ENGINE_COMPONENT(StealthPlayerBehaviour)
public:
    static constexpr float kFirstHintDelay = 2.f;
    static constexpr float kHintAfterRelease = 7.f;
    static constexpr float kCompletedTurnTime = 0.1f;
    static constexpr float kCompletedWalkTime = 2.f;

    engine::Ref<engine::GameObject> TutorialAnimator;
    bool inputDisabled = false;

    void Initialize();
    StealthMaster::PlayerMode Mode() const { return _currentMode; }
    void set_Mode(StealthMaster::PlayerMode mode);
    bool CheckIfBustable() const;
    void PlayBustedSequence();
    void PlayCompletedSequence(engine::Transform* to);

    void OnSelected(engine::Vector3 dragRatio);
    void OnDragged(engine::Vector3 dpadRatio);
    void OnReleased();

    bool touching() const { return _touching; }
    const engine::Vector3& currentMovDir() const { return _walker.currentMovDir; }
    const engine::Vector3& targetMovDir() const { return _walker.targetMovDir; }
    float speed() const { return _speed; }
    engine::Rigidbody* body() const { return _body.get(); }
    bool hintCountdownRunning() const { return _hintLeft > 0.f; }

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(engine::Fields& f) override;

private:
    void ShowHint(bool show);
    void ZeroMovement();

    engine::Ref<JoystickRatio_InputManager> _inputManager;
    engine::Ref<engine::Animator> _playerAnimator;
    engine::Ref<engine::Rigidbody> _body;
    StealthMaster::PlayerMode _currentMode = StealthMaster::PlayerMode::Idle;
    DpadWalker _walker;
    bool _touching = false;
    float _speed = 4.f;
    float _lerpTimeMov = 20.f;
    float _lerpTimeRot = 20.f;
    // Frame time left of the hint countdown after a release; 0 when none runs.
    float _hintLeft = 0.f;
    bool _subscribed = false;
};

}  // namespace GameMechBehaviours::MiniGames
