/*
 * Moves the climber with one tween at a time and turns what he touches into events for the
 * manager. A press starts a push away from the wall, the push's update callback switches to the
 * turn back, and its completion lands him and starts the next push. A release replaces the running
 * tween with a straight return. Death and victory clear _interactable first, which shuts out
 * further input and hits, then raise their events and let go of the rope. _moveTween holds the
 * current tween, so each new move has to cancel it before storing its own.
 */
#include "minigames/ropedrop/rope_drop_character.h"

#include <cmath>

#include "core/feedback/vibration_manager.h"
#include "core/util/l_tween_extension.h"
#include "engine/physics/collider.h"
#include "engine/rope/rope_particle_attachment.h"
#include "engine/tween/tween.h"
#include "minigames/ropedrop/rope_drop_collision.h"
#include "minigames/ropedrop/rope_drop_input.h"
#include "minigames/ropedrop/rope_drop_rope_holders.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(RopeDropCharacter);

using Managers::VibrationManager;

namespace {
// One leg of the model's walk after a win: a local end point and the seconds taken to reach it.
struct EndMove {
    engine::Vector3 to;
    float time;
};
// The legs run in array order for 0.933 + 0.233 + 0.667 s, about 1.83 s in total.
constexpr EndMove kEndMoves[] = {{{28.f, 210.f, 3.f}, 0.93333334f},
                                 {{31.f, 210.f, 3.f}, 0.23333333f},
                                 {{33.5f, 205.f, 10.f}, 0.6666667f}};
constexpr float kFinishModelZ = 13.f;
constexpr float kFinishModelZTime = 0.01f;
}  // namespace

// The strings are the keys under "fields" in the level JSON, so renaming one cuts it off from the
// authored value.
void RopeDropCharacter::Reflect(engine::Fields& f) {
    f.Field("_animator", _animator);
    f.Field("_animEventTriggerDetector", _animEventTriggerDetector);
    f.Field("_puff", _puff);
    f.Field("_rope", _rope);
    f.Field("_oldpants", _oldpants);
    f.Field("_pants", _pants);
    f.Field("_shirt", _shirt);
    f.Field("RopeDropRopeHolders", RopeDropRopeHolders);
    f.Field("_swingZ", _swingZ);
    f.Field("_swingYHalf", _swingYHalf);
}

// The animated body is a separate transform from the climber's root: swings move the root, the end
// moves shift the body.
engine::Transform* RopeDropCharacter::Model() const {
    return _animator ? _animator->transform() : nullptr;
}

// Called when the camera's opening ends. Until then _interactable is false and the input has no
// listener here, so presses and hits have no effect.
void RopeDropCharacter::Initialize(RopeDropInput* inputManager) {
    _inputManager = engine::Ref<RopeDropInput>(inputManager);
    if (_animEventTriggerDetector) {
        _animEventTriggerDetector->AnimEventOccured.Remove(this, &RopeDropCharacter::OnAnimEvent);
        _animEventTriggerDetector->AnimEventOccured.Add(this, &RopeDropCharacter::OnAnimEvent);
    }
    if (inputManager) {
        inputManager->Selected.Remove(this, &RopeDropCharacter::OnSelected);
        inputManager->Released.Remove(this, &RopeDropCharacter::OnReleased);
        inputManager->Selected.Add(this, &RopeDropCharacter::OnSelected);
        inputManager->Released.Add(this, &RopeDropCharacter::OnReleased);
    }
    // Swings add to this running target and not to the current position, so small frame errors do
    // not build up from swing to swing.
    _targetMovementPosition = transform()->position();
    _interactable = true;
    _startZ = transform()->position().z;
    // The authored value is a depth from the wall, wherever the wall stands.
    _swingZ = _startZ + _swingZ;
}

// Undoes the subscriptions made in Initialize. The manager calls it on deactivation and OnDestroy
// calls it again, which is harmless because it just removes handlers.
void RopeDropCharacter::Destroy() {
    if (_animEventTriggerDetector)
        _animEventTriggerDetector->AnimEventOccured.Remove(this, &RopeDropCharacter::OnAnimEvent);
    if (auto* input = _inputManager.get()) {
        input->Selected.Remove(this, &RopeDropCharacter::OnSelected);
        input->Released.Remove(this, &RopeDropCharacter::OnReleased);
    }
}

void RopeDropCharacter::OnDestroy() {
    Destroy();
}

void RopeDropCharacter::CancelMove() {
    if (_moveTween) _moveTween->Cancel(false);
}

void RopeDropCharacter::Keep(engine::TweenDescr& tween) {
    _moveTween = Utilities::LTweenExtension::GetWrapped(tween, gameObject());
}

void RopeDropCharacter::Speed(float value) {
    if (_animator) _animator->SetFloat("Speed", value);
}

void RopeDropCharacter::Trigger(const char* name) {
    if (_animator) _animator->SetTrigger(name);
}

// Clearing _swinging here is what lets OnSelected accept the next push, whether from the finger or
// from the turn-back's completion.
void RopeDropCharacter::Land() {
    if (_puff) _puff->Emit(kPuffParticles);
    _swinging = false;
    VibrationManager::Vibrate(HapticKind::HeavyImpact);
}

void RopeDropCharacter::OnSelected() {
    // A press during a swing or during the return to the wall is dropped, since _swinging stays
    // true until Land.
    if (!_interactable || _swinging) return;
    _swinging = true;
    VibrationManager::Vibrate(HapticKind::HeavyImpact);
    Speed(1.5f);
    Trigger("Push");
    _targetMovementPosition.z = _swingZ;
    // A full swing drops 2.5 halves: with _swingYHalf at 10 the target goes from y 100 to y 75.
    _targetMovementPosition.y -= 2.5f * _swingYHalf;
    CancelMove();
    // Callbacks hold a Ref and test it, because the climber may be gone by the time the tween
    // calls back.
    engine::Ref<RopeDropCharacter> self(this);
    auto& tween = engine::Tween::Move(gameObject(), _targetMovementPosition, kPushTime)
                      .SetOnUpdate([self](engine::Vector3) {
                          auto* c = self.get();
                          if (!c || !c->_swinging) return;
                          const float above =
                              c->transform()->position().y - c->_targetMovementPosition.y;
                          // With a half of 10, the turn comes when 15 of the 25 units are left. At
                          // 20 units a second that is 0.5 s in, with 6 of the 15 units of depth
                          // reached, so the full depth is not used.
                          if (above <= 1.5f * c->_swingYHalf) c->ReupdateMoveTween();
                      });
    Keep(tween);
}

// Sends him back to the wall while keeping the y target, so the remaining 15 units of the drop are
// covered in the 0.5 s of the return.
void RopeDropCharacter::ReupdateMoveTween() {
    CloseTuto.Raise();
    Speed(-1.5f);
    _targetMovementPosition.z = _startZ;
    CancelMove();
    engine::Ref<RopeDropCharacter> self(this);
    auto& tween = engine::Tween::Move(gameObject(), _targetMovementPosition, kTurnBackTime)
                      .SetOnComplete([self] {
                          auto* c = self.get();
                          if (!c) return;
                          c->Land();
                          // Must follow Land, because OnSelected refuses to start while _swinging
                          // is set. This is how a held finger keeps him going without new presses.
                          c->OnSelected();
                      });
    Keep(tween);
}

void RopeDropCharacter::OnReleased() {
    if (!_interactable || !_swinging) return;
    Speed(-1.5f);
    const engine::Vector3 at = transform()->position();
    const float depth = _startZ - _swingZ;
    // At the wall there is no distance to travel, and a zero depth would divide by zero below, so
    // both cases land at once.
    if (at.z == _startZ || depth == 0.f) {
        CancelMove();
        Land();
        return;
    }
    // Taking the present height as the target drops the rest of the fall; he goes straight back in
    // and the next swing counts from here.
    _targetMovementPosition.y = at.y;
    _targetMovementPosition.z = _startZ;
    CancelMove();
    engine::Ref<RopeDropCharacter> self(this);
    // The time is scaled to the depth reached, so the return speed stays the same. At 3 of 15
    // units out it is 0.75 * 3 / 15 = 0.15 s.
    const float time = kReturnTime * (_startZ - at.z) / depth;
    auto& tween =
        engine::Tween::Move(gameObject(), _targetMovementPosition, time).SetOnComplete([self] {
            if (auto* c = self.get()) c->Land();
        });
    Keep(tween);
}

// Plays leg 1, 2 or 3 and calls itself with the next index on completion; index 4 fails the range
// check and ends the chain.
void RopeDropCharacter::SetEndAnim(int index) {
    if (index < 1 || index > 3) return;
    engine::Transform* model = Model();
    if (!model) return;
    CancelMove();
    const EndMove& move = kEndMoves[index - 1];
    engine::Ref<RopeDropCharacter> self(this);
    auto& tween = engine::Tween::MoveLocal(model->gameObject(), move.to, move.time)
                      .SetOnComplete([self, index] {
                          if (auto* c = self.get()) c->SetEndAnim(index + 1);
                      });
    // Keep would tie the wrapper to the climber's own object, but this tween moves the model, so
    // it is wrapped with the model's.
    _moveTween = Utilities::LTweenExtension::GetWrapped(tween, model->gameObject());
}

// Points the attachments on the rope's direct children at the rope itself, so it no longer follows
// the hand and knee. Attachments deeper in the hierarchy are not reached.
void RopeDropCharacter::DeactivateRope() {
    engine::Transform* rope = _rope.get();
    if (!rope) return;
    for (int i = 0; i < rope->childCount(); ++i)
        for (auto* a :
             rope->GetChild(i)->gameObject()->GetComponents<engine::RopeParticleAttachment>())
            a->set_target(rope);
}

void RopeDropCharacter::OnTriggerEnter(engine::Collider* other) {
    if (!_interactable || !other) return;
    auto* hit = other->gameObject()->GetComponent<RopeDropCollision>();
    if (!hit) return;
    // The touched object answers first with its own animation, haptic or hiding; the switch below
    // adds what happens to the climber.
    hit->OnHit();
    switch (hit->CollisionType) {
        case CollisionTypes::Die: {
            _interactable = false;
            CancelMove();
            // The root is moved so that the model ends 10 below the obstacle. With root 100, model
            // 102 and obstacle 90, the target is 100 - 102 + 90 - 10 = 78, which puts the model at
            // 80.
            const float modelY = Model() ? Model()->position().y : transform()->position().y;
            const float to = transform()->position().y - modelY + hit->transform()->position().y -
                             kSinkBelowObstacle;
            Keep(engine::Tween::MoveY(gameObject(), to, kSinkTime));
            Trigger("Die");
            Died.Raise();
            DeactivateRope();
            break;
        }
        // A coin's whole effect lies in OnHit, so the swing goes on undisturbed.
        case CollisionTypes::Coin:
            break;
        case CollisionTypes::FinishLine: {
            _interactable = false;
            Trigger("Won");
            VibrationManager::Vibrate(HapticKind::Success);
            CancelMove();
            if (engine::Transform* model = Model()) {
                engine::Ref<RopeDropCharacter> self(this);
                // A very short move brings the model to its starting depth, and its completion
                // starts the first leg.
                auto& tween =
                    engine::Tween::MoveLocalZ(model->gameObject(), kFinishModelZ, kFinishModelZTime)
                        .SetOnComplete([self] {
                            if (auto* c = self.get()) c->SetEndAnim(1);
                        });
                _moveTween = Utilities::LTweenExtension::GetWrapped(tween, model->gameObject());
            }
            Won.Raise();
            DeactivateRope();
            break;
        }
        case CollisionTypes::Pants:
            if (_oldpants) _oldpants->SetActive(false);
            if (_pants) _pants->SetActive(true);
            break;
        case CollisionTypes::Shirt:
            if (_shirt) _shirt->SetActive(true);
            break;
        // Unlike Die, there is no sinking tween: he stops where he hit.
        case CollisionTypes::Awning:
            _interactable = false;
            CancelMove();
            Trigger("Die");
            Died.Raise();
            DeactivateRope();
            break;
    }
}

// The finished events wait for the animation clips, while Died and Won were raised at the moment
// of contact.
void RopeDropCharacter::OnAnimEvent(const std::string& key) {
    if (key == "Die")
        DiedFinished.Raise();
    else if (key == "Won")
        WonFinished.Raise();
}

}  // namespace GameMechBehaviours::MiniGames
