/*
 * Drives a guard through self-renewing steps: each step starts a tween, its completion waits
 * _delayTime, and the delayed call starts the next step. Initialize must come first, since it
 * finds the collider and records the colour that later radar changes are compared with. Both loops
 * share one counter and stop at the next step once IsPatrolling is false.
 */
#include "minigames/hospitalescape/hospital_escape_nurse_behaviour.h"

#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "minigames/hospitalescape/animator_event_trigger_controller.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(HospitalEscapeNurseBehaviour);

void HospitalEscapeNurseBehaviour::Reflect(engine::Fields& f) {
    f.Field("StartStatus", StartStatus);
    f.Field("Animator", Animator);
    f.Field("DefaultColor", DefaultColor);
    f.Field("IsPatrolling", IsPatrolling);
    f.Field("RadarLight", RadarLight);
    f.Field("_patrolPoints", _patrolPoints);
    f.Field("_delayTime", _delayTime);
    f.Field("IsHavingAnimTrigger", IsHavingAnimTrigger);
    f.Field("AnimTrigger", AnimTrigger);
}

void HospitalEscapeNurseBehaviour::SetTrigger(const char* name) {
    if (Animator) Animator->SetTrigger(name);
}

// Also guards the modulo in both loops, which would divide by zero on an empty list.
bool HospitalEscapeNurseBehaviour::HasPoints(const char* loop) const {
    if (!_patrolPoints.empty()) return true;
    engine::Log::Error("HospitalEscapeNurseBehaviour: {} has no points to {}, it stands still",
                       gameObject()->name(), loop);
    return false;
}

void HospitalEscapeNurseBehaviour::Initialize() {
    if (IsHavingAnimTrigger && AnimTrigger)
        AnimTrigger->DisableRadar.Add(this, &HospitalEscapeNurseBehaviour::DisableRadar);
    _collider = engine::Ref<engine::Collider>(GetComponent<engine::Collider>());
    // The light's actual colour replaces the authored DefaultColor, which stays in use only when
    // there is no light.
    if (RadarLight) DefaultColor = RadarLight->color();
    switch (StartStatus) {
        case MiniGames::StartStatus::LookAround:
            // Set for the look-around guard too, although it stays in place: both loops test this
            // flag, and StopPatrol clears it to end either one.
            IsPatrolling = true;
            LookToNextRot();
            break;
        case MiniGames::StartStatus::Patrolling:
            IsPatrolling = true;
            PatrolToNextPoint();
            break;
        case MiniGames::StartStatus::Sleeping:
            SetTrigger("Sleep");
            break;
        case MiniGames::StartStatus::Idle:
            break;
    }
}

void HospitalEscapeNurseBehaviour::PatrolToNextPoint() {
    if (!IsPatrolling) return;
    if (!HasPoints("patrol")) return;
    SetTrigger("Walk");
    const int count = static_cast<int>(_patrolPoints.size());
    // The counter keeps growing and the modulo wraps it: with 3 points, a counter of 4 picks point
    // 1. It is advanced before the null check, and an unset point returns with no further step
    // scheduled.
    auto& point = _patrolPoints[static_cast<size_t>(_currentPatrolIndex % count)];
    ++_currentPatrolIndex;
    if (!point) return;
    engine::Vector3 target = point->position();
    // Keeping the guard's own height means a point placed higher or lower does not lift or sink
    // it.
    target.y = transform()->position().y;
    // The turn takes 1 s of the 3 s leg, so the guard faces its way while already moving. Leg time
    // is fixed, so a longer leg means a faster walk.
    FocusAndLookAtObj(target, kFaceTime);
    // The callbacks hold a Ref instead of this and test it first, as the guard may be gone by the
    // time they run.
    engine::Ref<HospitalEscapeNurseBehaviour> self(this);
    engine::Tween::Move(gameObject(), target, kPatrolLegTime).SetOnComplete([self] {
        if (!self) return;
        self->SetTrigger("Wait");
        engine::Tween::DelayedCall(self->gameObject(), self->_delayTime, [self] {
            if (self) self->PatrolToNextPoint();
        });
    });
}

void HospitalEscapeNurseBehaviour::LookToNextRot() {
    if (!IsPatrolling) return;
    if (!HasPoints("look at")) return;
    SetTrigger("Wait");
    const int count = static_cast<int>(_patrolPoints.size());
    auto& point = _patrolPoints[static_cast<size_t>(_currentPatrolIndex % count)];
    ++_currentPatrolIndex;
    if (!point) return;
    engine::Ref<HospitalEscapeNurseBehaviour> self(this);
    engine::Tween::Rotate(gameObject(), point->eulerAngles(), kLookTurnTime).SetOnComplete([self] {
        if (!self) return;
        const int n = static_cast<int>(self->_patrolPoints.size());
        if (self->_collider) {
            self->_collider->set_enabled(true);
            // The counter has already moved on, so a remainder of 1 means the guard now faces its
            // first point. With 3 points that is at 1, 4, 7, and the radar goes off until the next
            // turn completes. With a single point the remainder is always 0, so the radar stays
            // on.
            if (n > 0 && self->_currentPatrolIndex % n == 1) self->_collider->set_enabled(false);
        }
        engine::Tween::DelayedCall(self->gameObject(), self->_delayTime, [self] {
            if (self) self->LookToNextRot();
        });
    });
}

void HospitalEscapeNurseBehaviour::RadarColorChange(const engine::Color& color) {
    // The comparison is exact, so pass DefaultColor itself to switch the radar back on. The
    // collider changes at once, while the sprite takes 0.5 s to fade.
    if (_collider) _collider->set_enabled(color == DefaultColor);
    if (RadarLight) engine::Tween::Color(RadarLight->gameObject(), color, kRadarColorTime);
}

// Answers the animation event once, then unsubscribes; Initialize adds the handler only when
// IsHavingAnimTrigger is set.
void HospitalEscapeNurseBehaviour::DisableRadar() {
    if (AnimTrigger)
        AnimTrigger->DisableRadar.Remove(this, &HospitalEscapeNurseBehaviour::DisableRadar);
    if (_collider) _collider->set_enabled(false);
}

void HospitalEscapeNurseBehaviour::StopPatrol() {
    // Cleared before the cancel, so that a step which still gets called returns at once. The
    // colour fade runs on the light's object, so it is not cancelled when that is a separate
    // object.
    IsPatrolling = false;
    if (engine::Tween::IsTweening(gameObject())) engine::Tween::Cancel(gameObject());
}

void HospitalEscapeNurseBehaviour::FocusAndLookAtObj(const engine::Vector3& targetPosition,
                                                     float rotateTime) {
    const engine::Vector3 d = targetPosition - transform()->position();
    // A guard already standing on its target has no direction to face, and normalizing a zero
    // vector would give invalid numbers.
    if (glm::length(d) < 1e-6f) return;
    engine::Quaternion q = engine::Quat::LookRotation(engine::Vec3::Normalized(d));
    // Reduces the tilt towards a higher or lower target. Dropping a component leaves the
    // quaternion shorter than 1, hence the normalize. For a target at the guard's own height, as
    // on patrol, x is already 0 and nothing changes.
    q.x = 0.f;
    q = glm::normalize(q);
    engine::Tween::Rotate(gameObject(), engine::Quat::EulerAngles(q), rotateTime);
}

}  // namespace GameMechBehaviours::MiniGames
