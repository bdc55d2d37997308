/*
 * Runs one limb's handle: its showing and hiding, its safe or warning look, and the drag that
 * moves the target. Initialize has to run first, because the colour and warning steps write to the
 * animator and renderers it collects; HandleRegisters then connects the checkers to
 * OnLaserCheckSafe. From there a warning volume calls ChangeMaterial(false), while a checker that
 * reaches a gap leads to ChangeMaterial(true) and OnSafeReached. Enabled is the gate they share:
 * OnDrag and the warning volumes do nothing while it is false.
 */
#include "minigames/dodgethief/dodge_thief_body_part_behaviour.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween.h"
#include "minigames/dodgethief/dodge_thief_body_laser_checker.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

ENGINE_REGISTER_COMPONENT(DodgeThiefBodyPartBehaviour);

void DodgeThiefBodyPartBehaviour::Reflect(engine::Fields& f) {
    f.Field("_target", _target);
    f.Field("_minX", _minX);
    f.Field("_maxX", _maxX);
    f.Field("_minY", _minY);
    f.Field("_maxY", _maxY);
    f.Field("_laserCheckers", _laserCheckers);
    f.Field("IsHorizontal", IsHorizontal);
    f.Field("ConrolPoint", ConrolPoint);
    f.Field("_correctColor", _correctColor);
    f.Field("_warningColor", _warningColor);
}

// Can run again, since the renderer list is emptied before it is filled. It leaves the limb
// hidden, safe and in the correct colour.
void DodgeThiefBodyPartBehaviour::Initialize() {
    _meshRenderers.clear();
    _animator = {};
    if (auto* handle = ConrolPoint.get()) {
        _animator = engine::Ref<engine::Animator>(handle->GetComponent<engine::Animator>());
        for (auto* r : handle->GetComponentsInChildren<engine::MeshRenderer>(true))
            _meshRenderers.emplace_back(r);
    }
    if (auto* a = _animator.get()) a->set_enabled(false);
    IsSafe = true;
    SetActivation(false);
}

void DodgeThiefBodyPartBehaviour::SetColor(const engine::Color& c) {
    for (auto& r : _meshRenderers)
        if (auto* mr = r.get()) mr->material().color = c;
}

void DodgeThiefBodyPartBehaviour::SetWillFail(bool value) {
    if (auto* a = _animator.get()) a->SetBool(kWillFail, value);
}

void DodgeThiefBodyPartBehaviour::SetActivation(bool isActive) {
    auto* handle = ConrolPoint.get();
    if (auto* a = _animator.get()) a->set_enabled(false);
    // A shrink still running would outlast the grow and leave a draggable handle unseen.
    if (handle) engine::Tween::Cancel(handle);
    if (isActive) {
        if (!handle) return;
        // Enabled waits for the end of the grow, so drags during these 0.05 seconds are ignored.
        engine::Tween::Scale(handle, {1, 1, 1}, kGrowSeconds).SetOnComplete([this] {
            Enabled = true;
        });
        return;
    }
    // Falls at the start of the shrink, not at its end, so a handle on its way out takes no more
    // drags.
    Enabled = false;
    if (handle) engine::Tween::Scale(handle, {0, 0, 0}, kShrinkSeconds);
    SetColor(_correctColor);
    // A hidden handle must not come back still playing the last obstacle's warning.
    SetWillFail(false);
    IsSafe = true;
}

void DodgeThiefBodyPartBehaviour::HandleRegisters(bool isRegistering) {
    for (auto& c : _laserCheckers) {
        auto* checker = c.get();
        if (!checker) continue;
        if (isRegistering)
            checker->OnSafe.Add(this, &DodgeThiefBodyPartBehaviour::OnLaserCheckSafe);
        else
            checker->OnSafe.Remove(this, &DodgeThiefBodyPartBehaviour::OnLaserCheckSafe);
    }
}

// One resting checker is enough for the whole limb. ChangeMaterial runs once per flagged checker,
// so OnSafeReached can be raised more than once for one event.
void DodgeThiefBodyPartBehaviour::OnLaserCheckSafe() {
    for (auto& c : _laserCheckers)
        if (auto* checker = c.get(); checker && checker->IsSafeArea) ChangeMaterial(true);
}

// Writes the flags without raising OnSafe or touching IsSafe. After true, a checker ignores gaps
// until a warning volume clears its flag.
void DodgeThiefBodyPartBehaviour::ResetSafety(bool isTrue) {
    for (auto& c : _laserCheckers)
        if (auto* checker = c.get()) checker->IsSafeArea = isTrue;
}

void DodgeThiefBodyPartBehaviour::ChangeMaterial(bool isGreen) {
    if (isGreen) {
        IsSafe = true;
        SetWillFail(false);
        if (auto* a = _animator.get()) a->set_enabled(false);
        if (auto* handle = ConrolPoint.get()) engine::Tween::Scale(handle, {1, 1, 1}, kGrowSeconds);
        SetColor(_correctColor);
        OnSafeReached.Raise();
        return;
    }
    IsSafe = false;
    SetColor(_warningColor);
    // The animator runs only during a warning. A warning volume repeats this call while the
    // checker stays inside, which just sets the same state again.
    if (auto* a = _animator.get()) {
        a->set_enabled(true);
        a->SetBool(kWillFail, true);
    }
}

void DodgeThiefBodyPartBehaviour::OnDrag(engine::PointerEventData& eventData) {
    if (!Enabled) return;
    auto* target = _target.get();
    if (!target) return;
    const engine::Vector2 d = eventData.delta * kPixelToUnits;
    const engine::Vector3 p = target->localPosition();
    engine::Vector3 q, b;
    if (IsHorizontal) {
        q = p + engine::Vector3{d.x, d.y, 0.f};
        b = {engine::Mathf::Clamp(q.x, _minX, _maxX), engine::Mathf::Clamp(q.y, _minY, _maxY), q.z};
    } else {
        q = p + engine::Vector3{d.x, 0.f, d.y};
        b = {engine::Mathf::Clamp(q.x, _minX, _maxX), q.y, engine::Mathf::Clamp(q.z, _minY, _maxY)};
    }
    // q is the free position and b the same point held to the bounds, so inside them the pull
    // changes nothing. With x going from 0 to 1.0, a bound of 0.5 and a 0.01 s frame, t is 0.5 and
    // x ends at 0.75. The cap at 1 keeps a long frame from throwing the target past the bound to
    // the inner side.
    const float t = std::min(engine::Time::deltaTime() * kPullPerSecond, 1.f);
    _targetPos = q + (b - q) * t;
    target->set_localPosition(_targetPos);
}

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
