#pragma once
// The player: a held stick walks him left, a release stops him. Every frame until the outcome
// his line of sight is cast from `_rayStart`: the nearest hit on a watcher's vision box (layer
// 21) busts him, on the girl (layer 18) wins; anything else hides both.
#include "engine/anim/animator.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"

class JoystickRatio_InputManager;

namespace GameMechBehaviours::MiniGames {

class Amazing_Gameplay;

class Amazing_Player : public engine::Script {
    ENGINE_COMPONENT(Amazing_Player)
public:
    static constexpr int kVisionLayer = 21;
    static constexpr int kGoalLayer = 18;

    engine::RaycastHit vision;

    void InitPlayer(Amazing_Gameplay* gameplay);
    void Selected(engine::Vector3 ratio);
    void Released();
    void set_isMoving(bool value);
    bool isMoving() const { return _isMoving; }
    bool isFinished() const { return _isFinished; }
    void Busted();
    void Win();

    engine::Rigidbody* body() const { return _body.get(); }
    engine::Transform* rayStart() const { return _rayStart.get(); }
    float speed() const { return _speed; }

    void Update() override;
    void OnDestroy() override;
    void Reflect(engine::Fields& f) override;

private:
    void Finish(bool won);

    engine::Ref<JoystickRatio_InputManager> _input;
    engine::Ref<engine::Rigidbody> _body;
    float _speed = 1.f;
    engine::Ref<engine::Animator> _anim;
    engine::Ref<engine::Transform> _rayStart;
    engine::Ref<Amazing_Gameplay> _amazingGameplay;
    bool _isFinished = false;
    bool _isMoving = false;
    float _rayLength = 30.f;
    bool _subscribed = false;
};

}  // namespace GameMechBehaviours::MiniGames
