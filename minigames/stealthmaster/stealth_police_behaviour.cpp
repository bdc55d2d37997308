/*
 * Runs an officer's patrol as a chain of tweens: StartPatrol chooses the next point, StepToNext
 * turns and then walks there, and the end of the walk calls StartPatrol again. `_patrolTween`
 * holds the step in progress, so cancelling it is how a bump or a bust breaks the chain.
 * Initialize repairs the direction and index first, because the later steps index the points
 * without checking. A bust sets `_busted`, which keeps the patrol from starting again.
 */
#include "minigames/stealthmaster/stealth_police_behaviour.h"

#include <cmath>

#include "core/util/l_tween_extension.h"
#include "core/util/random.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "minigames/stealthmaster/stealth_level_manager.h"
#include "minigames/stealthmaster/stealth_master_mini_game_manager.h"
#include "minigames/stealthmaster/stealth_player_behaviour.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(StealthPoliceBehaviour);

void StealthPoliceBehaviour::Reflect(engine::Fields& f) {
    f.Field("_animator", _animator);
    f.Field("_radar", _radar);
    f.Field("_radarCollider", _radarCollider);
    f.Field("_patrolPoints", _patrolPoints);
    f.Field("_currentIndex", _currentIndex);
    f.Field("direction", direction);
    f.Field("_speed", _speed);
}

void StealthPoliceBehaviour::Initialize() {
    const int count = static_cast<int>(_patrolPoints.size());
    if (direction != 1 && direction != -1) {
        engine::Log::Error("StealthPoliceBehaviour: {} has direction {}, taken as +1",
                           gameObject()->name(), direction);
        direction = 1;
    }
    // With 3 points an index of 3 becomes 0. With no points a positive index may stay, since
    // nothing then uses it.
    if (_currentIndex < 0 || (count > 0 && _currentIndex >= count)) {
        engine::Log::Error("StealthPoliceBehaviour: {} starts at point {} of {}, taken as 0",
                           gameObject()->name(), _currentIndex, count);
        _currentIndex = 0;
    }
    if (count > 0 && _patrolPoints[static_cast<size_t>(_currentIndex)])
        transform()->set_position(_patrolPoints[static_cast<size_t>(_currentIndex)]->position());
    SetRadar(true);
    // Fewer than two points leave nowhere to walk: it stands and watches.
    if (!Patrols()) return;
    StartPatrol();
    if (auto* anim = _animator.get()) anim->SetTrigger("Walk");
}

// Flag, collider and sprite switch together, so the cone is hidden while it cannot catch anyone.
void StealthPoliceBehaviour::SetRadar(bool on) {
    isRadarActive = on;
    if (auto* c = _radarCollider.get()) c->set_enabled(on);
    if (auto* r = _radar.get()) r->set_enabled(on);
}

float StealthPoliceBehaviour::YawToward(const engine::Vector3& target) const {
    const engine::Vector3 d = target - transform()->position();
    // Standing on the target gives no direction, so the present yaw is kept.
    if (d.x * d.x + d.z * d.z < 1e-12f) return transform()->eulerAngles().y;
    float yaw = std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
    // atan2 returns -180 to 180. Negative angles are lifted by a full turn: a target along -x
    // gives -90, returned as 270.
    return yaw < 0.f ? yaw + 360.f : yaw;
}

void StealthPoliceBehaviour::StartPatrol() {
    if (_busted || !Patrols()) return;
    const int count = static_cast<int>(_patrolPoints.size());
    _nextIndex = _currentIndex + direction;
    // Turns round at either end: at point 2 of 0 to 2, going up gives 3, so the direction becomes
    // -1 and the next point is 1. With at least two points the second try is always in range.
    if (_nextIndex >= count || _nextIndex < 0) {
        direction = -direction;
        _nextIndex = _currentIndex + direction;
    }
    auto* next = _patrolPoints[static_cast<size_t>(_nextIndex)].get();
    if (!next) {
        engine::Log::Error("StealthPoliceBehaviour: {} has no point {}", gameObject()->name(),
                           _nextIndex);
        return;
    }
    // Measured from where the officer stands, not from the last point, so the pace holds after a
    // turn back midway: 2.3 units at speed 1.15 take 2 s.
    _timeBetweenTwoPoints = glm::length(next->position() - transform()->position()) / _speed;
    StepToNext();
}

void StealthPoliceBehaviour::StepToNext() {
    auto* next = _patrolPoints[static_cast<size_t>(_nextIndex)].get();
    if (!next) return;
    _tempEuler = transform()->eulerAngles();
    // The comparison below uses the shortest way round, so from 350 to 10 degrees is a turn of 20,
    // not 340.
    _tempAngle = YawToward(next->position());
    // A hair of slack, so that a turn authored as exactly the threshold stays a small one after
    // the float trip through a look rotation.
    const bool turns =
        std::fabs(engine::Mathf::DeltaAngle(_tempEuler.y, _tempAngle)) > kTurnThreshold + 1e-3f;
    if (turns) {
        if (auto* anim = _animator.get()) {
            anim->ResetTrigger("Walk");
            anim->SetTrigger("Wait");
        }
        // The pause comes to between 0.6 and 0.75 s.
        _turningDelay = Utilities::Random::Range(kTurnPauseMin, kTurnPauseMax) + kTurnPauseExtra;
    } else {
        _turningDelay = 0.f;
    }
    // The index moves on as the leg begins, not on arrival. HitSomewhere relies on this: on the
    // way from 1 to 2 it is already 2, so flipping the direction to -1 makes the next point 1,
    // where he came from.
    _currentIndex = _nextIndex;
    if (_patrolTween) _patrolTween->Cancel();
    engine::Ref<StealthPoliceBehaviour> self(this);
    engine::Ref<engine::Transform> point(next);
    auto& turn = engine::Tween::Rotate(gameObject(), {0.f, _tempAngle, 0.f}, kTurnTime)
                     .SetDelay(_turningDelay);
    if (turns)
        turn.SetOnStart([self] {
            if (self) self->SetRadar(false);
        });
    turn.SetOnComplete([self, point, turns] {
        if (!self) return;
        if (turns) {
            // Sight returns before the point is tested, so an officer whose point has gone stands
            // still but keeps watching.
            self->SetRadar(true);
            if (auto* anim = self->_animator.get()) {
                anim->ResetTrigger("Wait");
                anim->SetTrigger("Walk");
            }
        }
        if (!point) return;
        auto& walk =
            engine::Tween::Move(self->gameObject(), point->position(), self->_timeBetweenTwoPoints)
                .SetDelay(kWalkDelay)
                .SetOnComplete([self] {
                    if (!self) return;
                    // Cleared on arrival, before the next leg begins, so that leg can be turned
                    // back once as well.
                    self->_hitSomewhere = false;
                    self->StartPatrol();
                });
        // Replaces the finished turn with the walk. Without this, Cancel would not reach the walk.
        self->_patrolTween = Utilities::LTweenExtension::GetWrapped(walk, self->gameObject());
    });
    _patrolTween = Utilities::LTweenExtension::GetWrapped(turn, gameObject());
}

void StealthPoliceBehaviour::HitSomewhere() {
    // Repeated contacts with the same statue would flip the direction back and forth, so those
    // after the first are ignored until he arrives.
    if (_hitSomewhere || _busted || !Patrols()) return;
    _hitSomewhere = true;
    direction = -direction;
    if (_patrolTween) _patrolTween->Cancel();
    StartPatrol();
}

void StealthPoliceBehaviour::CancelPolice() {
    // The sprite stays enabled here, unlike in SetRadar, because a bust goes on to blink it.
    if (auto* c = _radarCollider.get()) c->set_enabled(false);
    isRadarActive = false;
    if (_patrolTween) _patrolTween->Cancel();
    if (auto* anim = _animator.get()) anim->SetTrigger("Wait");
}

void StealthPoliceBehaviour::TurnToThief() {
    auto* thief = _player.get();
    if (!thief) return;
    engine::Tween::Rotate(gameObject(), {0.f, YawToward(thief->transform()->position()), 0.f},
                          kFaceThiefTime);
}

void StealthPoliceBehaviour::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    // Overwritten by each contact and null when it is not the thief. TurnToThief reads it below.
    _player = engine::Ref<StealthPlayerBehaviour>(
        other->gameObject()->GetComponent<StealthPlayerBehaviour>());
    auto* thief = _player.get();
    if (!thief || !thief->CheckIfBustable() || !isRadarActive) return;
    // Set first, so HitSomewhere and StartPatrol refuse from here on, whatever the calls below
    // lead to.
    _busted = true;
    CancelPolice();
    if (auto* manager = StealthMasterMiniGameManager::Instance()) manager->PlayerBusted();
    if (auto* anim = _animator.get()) anim->SetTrigger("Busted");
    TurnToThief();
    // Blinks towards blue and back, keeping the cone's own alpha.
    if (auto* radar = _radar.get())
        engine::Tween::Color(radar->gameObject(), engine::Color(0.f, 0.f, 1.f, radar->color().a),
                             kBustedBlinkTime)
            .SetLoopPingPong(kBustedBlinkLoops);
}

}  // namespace GameMechBehaviours::MiniGames
