/*
 * Takes a crowd member from its starting pose to a masked walk and a celebration. PutMaskOn only
 * stores the walk's settings and fires the animator trigger; the walk begins when WalkToTarget is
 * called through its registered name. The walk is a position tween, whose end turns the follower
 * to the character and, kCelebrateDelay later, picks a pose. A "Finish" trigger cuts this short by
 * cancelling the object's tweens and celebrating at once.
 */
#include "minigames/prototype/tavenly_follower_behaviour.h"

#include "core/util/random.h"
#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tween.h"
#include "minigames/prototype/tavenly_character_behaviour.h"

namespace GameMechBehaviours::MiniGames::Tavenly {

ENGINE_REGISTER_COMPONENT(TavenlyFollowerBehaviour);

namespace {
// Turns about world up only, so a follower stands upright whatever the height of what it faces.
void FaceOnGround(engine::Transform* who, const engine::Vector3& point) {
    engine::Vector3 at = point;
    at.y = who->position().y;
    // A point straight above or below the follower, or on it, leaves no direction to look in, so
    // the present facing is kept.
    if (engine::Vec3::Distance(at, who->position()) < 1e-4f) return;
    who->LookAt(at);
}
}  // namespace

void TavenlyFollowerBehaviour::RegisterOperations(
    engine::Operations<TavenlyFollowerBehaviour>& ops) {
    ops.Add("WalkToTarget", &TavenlyFollowerBehaviour::WalkToTarget);
}

void TavenlyFollowerBehaviour::Reflect(engine::Fields& f) {
    f.Field("StartingStyle", StartingStyle);
    f.Field("_targetTransform", _targetTransform);
    f.Field("Mask", Mask);
    f.Field("_animator", _animator);
    f.Field("_isMasked", _isMasked);
    f.Field("_speed", _speed);
    f.Field("IdleAnims", IdleAnims);
}

void TavenlyFollowerBehaviour::Start() {
    if (!_animator) _animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    CrowdMember::Start(_animator.get(), StartingStyle, IdleAnims,
                       "TavenlyFollowerBehaviour " + gameObject()->name());
}

bool TavenlyFollowerBehaviour::PutMaskOn(float speed, engine::Transform* spot) {
    if (_isMasked) return false;
    // A null spot is accepted: the mask still goes on and the result is still true.
    if (!_targetTransform) _targetTransform = engine::Ref<engine::Transform>(spot);
    _isMasked = true;
    _speed = speed;
    if (auto* animator = _animator.get()) animator->SetTrigger("PuttingMask");
    return true;
}

void TavenlyFollowerBehaviour::FaceCharacter() {
    if (auto* character = engine::FindObjectOfType<TavenlyCharacterBehaviour>())
        FaceOnGround(transform(), character->transform()->position());
}

void TavenlyFollowerBehaviour::WalkToTarget() {
    if (auto* mask = Mask.get()) mask->SetActive(true);
    engine::Transform* spot = _targetTransform.get();
    // Nowhere to go: it celebrates where it stands.
    if (!spot) {
        FaceCharacter();
        RandomlyAnimate();
        return;
    }
    if (auto* animator = _animator.get()) {
        animator->SetBool("Sit", false);
        animator->SetBool("Walk", true);
    }
    FaceOnGround(transform(), spot->position());
    // _speed stands where the tween takes its duration, so a larger value makes a slower walk: 2
    // takes twice as long as 1.
    engine::Tween::Move(gameObject(), spot->position(), _speed).SetOnComplete([this] {
        FaceCharacter();
        engine::Tween::DelayedCall(gameObject(), kCelebrateDelay, [this] { RandomlyAnimate(); });
    });
}

void TavenlyFollowerBehaviour::RandomlyAnimate() {
    auto* animator = _animator.get();
    if (!animator) return;
    animator->SetBool("Walk", false);
    // One draw sets both the cycle offset and the pose: 0.3 gives "Cheer" at offset 0.3, 0.7 gives
    // "FistUp" at 0.7. Differing offsets keep neighbours from moving in step.
    const float r = Utilities::Random::Range(0.f, 1.f);
    animator->SetFloat("CycleOffset", r);
    animator->SetBool(r < 0.5f ? "Cheer" : "FistUp", true);
}

void TavenlyFollowerBehaviour::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->CompareTag("Finish")) return;
    // Cancelled first, or the walk tween would go on carrying the follower through the zone while
    // it celebrates.
    engine::Tween::Cancel(gameObject());
    FaceCharacter();
    RandomlyAnimate();
}

}  // namespace GameMechBehaviours::MiniGames::Tavenly
