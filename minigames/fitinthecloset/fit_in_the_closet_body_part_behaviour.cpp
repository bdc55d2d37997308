/*
 * Turns drags on a limb handle into moves of the limb's target, and turns the safety checkers'
 * reports into colour, animation and a safe event. Initialize must come first, since it collects
 * the renderers to tint and subscribes to the checkers; it leaves the handle shrunk and disabled.
 * SetActivation(true) grows the handle, and drags count only once that growth completes. From then
 * on the checkers' events drive IsSafe, and OnSafeReached tells listeners when the whole limb
 * fits.
 */
#include "minigames/fitinthecloset/fit_in_the_closet_body_part_behaviour.h"

#include <algorithm>

#include "core/feedback/vibration_manager.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tween.h"
#include "minigames/fitinthecloset/fit_in_the_closet_safety_checker.h"

namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts {

ENGINE_REGISTER_COMPONENT(FitInTheClosetBodyPartBehaviour);

void FitInTheClosetBodyPartBehaviour::Reflect(engine::Fields& f) {
    f.Field("_target", _target);
    f.Field("_speed", _speed);
    f.Field("_minZ", _minZ);
    f.Field("_maxZ", _maxZ);
    f.Field("_minY", _minY);
    f.Field("_maxY", _maxY);
    f.Field("_correctColor", _correctColor);
    f.Field("_warningColor", _warningColor);
    f.Field("_safetyCheckers", _safetyCheckers);
    f.Field("_animator", _animator);
}

// The renderers are gathered before SetActivation(false), which tints them with the warning
// colour; with the list still empty that tint would reach nothing.
void FitInTheClosetBodyPartBehaviour::Initialize() {
    _meshRenderers.clear();
    for (auto* r : GetComponentsInChildren<engine::MeshRenderer>(true))
        _meshRenderers.emplace_back(r);
    HandleRegisters(true);
    if (auto* a = _animator.get()) a->set_enabled(false);
    IsSafe = false;
    SetActivation(false);
}

// Removal must name the same object and methods as registration, so keep the two branches in step
// when adding an event. Empty checker references are skipped.
void FitInTheClosetBodyPartBehaviour::HandleRegisters(bool isRegistering) {
    for (auto& c : _safetyCheckers) {
        auto* checker = c.get();
        if (!checker) continue;
        if (isRegistering) {
            checker->IsOnDeathZone = true;
            checker->OnSafe.Add(this, &FitInTheClosetBodyPartBehaviour::OnLaserCheckSafe);
            checker->OnUnsafe.Add(this, &FitInTheClosetBodyPartBehaviour::OnUnsafe);
        } else {
            checker->OnSafe.Remove(this, &FitInTheClosetBodyPartBehaviour::OnLaserCheckSafe);
            checker->OnUnsafe.Remove(this, &FitInTheClosetBodyPartBehaviour::OnUnsafe);
        }
    }
}

void FitInTheClosetBodyPartBehaviour::SetColor(const engine::Color& c) {
    for (auto& r : _meshRenderers)
        if (auto* mr = r.get()) mr->material().color = c;
}

void FitInTheClosetBodyPartBehaviour::ScaleTo(float scale, float seconds) {
    // A shrink still running would outlast a grow and leave a draggable handle unseen.
    engine::Tween::Cancel(gameObject());
    engine::Tween::Scale(gameObject(), {scale, scale, scale}, seconds);
}

void FitInTheClosetBodyPartBehaviour::SetActivation(bool isActive) {
    if (auto* a = _animator.get()) a->set_enabled(false);
    if (isActive) {
        engine::Tween::Cancel(gameObject());
        // Enabled is set on completion rather than here, so OnDrag ignores a handle that is still
        // growing.
        engine::Tween::Scale(gameObject(), {1, 1, 1}, kGrowSeconds).SetOnComplete([this] {
            Enabled = true;
        });
        return;
    }
    Enabled = false;
    ScaleTo(0.f, kShrinkSeconds);
    SetColor(_warningColor);
}

// One checker leaving its zone is enough to make the whole limb unsafe, so the others are not
// consulted. The Enabled test keeps a shrunk handle from restarting the warning animation.
void FitInTheClosetBodyPartBehaviour::OnUnsafe() {
    if (!Enabled) return;
    IsSafe = false;
    ChangeMaterial(false);
}

// One checker's good news is not enough: each checker is asked again, and a single one outside its
// zone turns the result to unsafe. Missing references do not count against the limb, so an empty
// list gives safe.
void FitInTheClosetBodyPartBehaviour::OnLaserCheckSafe() {
    bool all = true;
    for (auto& c : _safetyCheckers)
        if (auto* checker = c.get(); checker && !checker->IsSafeArea) all = false;
    ChangeMaterial(all);
}

void FitInTheClosetBodyPartBehaviour::ChangeMaterial(bool isGreen) {
    if (isGreen) {
        // IsSafe is set before the event is raised, so a listener that reads it sees the new
        // state.
        IsSafe = true;
        if (auto* a = _animator.get()) a->set_enabled(false);
        SetColor(_correctColor);
        OnSafeReached.Raise();
        Managers::VibrationManager::Vibrate(HapticKind::LightImpact);
        return;
    }
    IsSafe = false;
    SetColor(_warningColor);
    if (auto* a = _animator.get()) {
        a->set_enabled(true);
        a->SetBool(kWillFail, true);
    }
}

void FitInTheClosetBodyPartBehaviour::ResetSafety(bool isTrue) {
    for (auto& c : _safetyCheckers)
        if (auto* checker = c.get()) checker->IsSafeArea = isTrue;
}

void FitInTheClosetBodyPartBehaviour::Deactivate() {
    if (auto* a = _animator.get()) a->set_enabled(false);
    Enabled = false;
    ScaleTo(0.f, kDisposeSeconds);
}

void FitInTheClosetBodyPartBehaviour::OnDrag(engine::PointerEventData& eventData) {
    if (!Enabled) return;
    auto* target = _target.get();
    if (!target) return;
    // A drag of 20 pixels right and 10 up gives an offset of (-0.2, 0.1, 0); depth is left alone.
    const engine::Vector3 q =
        target->localPosition() +
        engine::Vector3{eventData.delta.x * -kPixelToUnits, eventData.delta.y * kPixelToUnits, 0.f};
    // Because two zero limits mean unbounded, an axis cannot be pinned at 0 this way; it needs at
    // least one non-zero limit.
    const bool freeY = _minY == 0.f && _maxY == 0.f;
    const bool freeX = _minZ == 0.f && _maxZ == 0.f;
    _targetPosY = freeY ? q.y : engine::Mathf::Clamp(q.y, _minY, _maxY);
    _targetPosX = freeX ? q.x : engine::Mathf::Clamp(q.x, _minZ, _maxZ);
    // The limit is soft. With _maxZ 1, q.x 1.3, _speed 10 and a 0.02 s frame, t is 0.2 and x ends
    // at 1.24. The cap at 1 stops a long frame from throwing the target past the limit to the
    // other side.
    const float t = std::min(engine::Time::deltaTime() * _speed, 1.f);
    _targetPos = q + (engine::Vector3{_targetPosX, _targetPosY, q.z} - q) * t;
    target->set_localPosition(_targetPos);
}

}  // namespace MiniGames::FitInTheCloset_Minigame::FitInTheCloset_Scripts
