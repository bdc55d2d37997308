/*
 * Turns stick events into walking and, frame by frame, casts the player's line of sight until one
 * outcome is reached. InitPlayer has to run before the stick has any effect: it subscribes the two
 * handlers and stores the gameplay that is told the result. Both outcomes meet in Finish, whose
 * flag then shuts out later stick events, further ray casts and a second report.
 */
#include "minigames/amazing/amazing_player.h"

#include "core/input/joystick_ratio_input_manager.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "minigames/amazing/amazing_gameplay.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(Amazing_Player);

void Amazing_Player::Reflect(engine::Fields& f) {
    f.Field("_input", _input);
    f.Field("_body", _body);
    f.Field("_speed", _speed);
    f.Field("_anim", _anim);
    f.Field("_rayStart", _rayStart);
}

void Amazing_Player::InitPlayer(Amazing_Gameplay* gameplay) {
    _amazingGameplay = engine::Ref<Amazing_Gameplay>(gameplay);
    // The flag keeps a repeated call from adding the handlers twice. With no input set nothing is
    // subscribed, and a later call can still do it.
    if (auto* input = _input.get(); input && !_subscribed) {
        input->OnSelected.Add(this, &Amazing_Player::Selected);
        input->OnRelease.Add(this, &Amazing_Player::Released);
        _subscribed = true;
    }
}

void Amazing_Player::OnDestroy() {
    if (auto* input = _input.get(); input && _subscribed) {
        input->OnSelected.Remove(this, &Amazing_Player::Selected);
        input->OnRelease.Remove(this, &Amazing_Player::Released);
    }
    _subscribed = false;
}

void Amazing_Player::Selected(engine::Vector3) {
    if (!_isFinished) set_isMoving(true);
}

void Amazing_Player::Released() {
    if (!_isFinished) set_isMoving(false);
}

// Does not check _isFinished itself; the stick handlers do, which lets Finish still use it to halt
// the body.
void Amazing_Player::set_isMoving(bool value) {
    _isMoving = value;
    if (auto* body = _body.get())
        body->set_velocity(value ? engine::Vector3(-1.f, 0.f, 0.f) * _speed : engine::Vector3(0.f));
    if (auto* anim = _anim.get()) anim->SetTrigger(value ? "Walk" : "Stop");
}

void Amazing_Player::Busted() {
    Finish(false);
}

void Amazing_Player::Win() {
    Finish(true);
}

void Amazing_Player::Finish(bool won) {
    if (_isFinished) return;
    _isFinished = true;
    // Has to come before the outcome trigger: this sends "Stop", and "Win" or "Busted" must be the
    // last trigger the animator gets.
    set_isMoving(false);
    if (auto* anim = _anim.get()) anim->SetTrigger(won ? "Win" : "Busted");
    if (auto* gameplay = _amazingGameplay.get()) gameplay->FinishGame(won);
}

void Amazing_Player::Update() {
    if (_isFinished) return;
    auto* from = _rayStart.get();
    if (!from) return;
    // Vision boxes count whether or not they are authored as triggers.
    if (!engine::Physics::Raycast(from->position(), from->forward(), vision, _rayLength,
                                  engine::Physics::DefaultRaycastLayers,
                                  engine::QueryTriggerInteraction::Collide))
        return;
    auto* seen = vision.collider.get();
    if (!seen) return;
    const int layer = seen->gameObject()->layer();
    if (layer == kVisionLayer)
        Busted();
    else if (layer == kGoalLayer)
        Win();
}

}  // namespace GameMechBehaviours::MiniGames
