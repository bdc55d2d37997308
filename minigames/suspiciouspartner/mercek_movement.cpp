/*
 * Moves the lens by keeping a target apart from the current pose: the stick handlers only set
 * targets and flags, and Update eases the transform towards them. The same handlers tell the
 * detector when to look and pass the ratio on to the camera, so lens and view turn from one input.
 * InitMovement comes first, as it stores the detector and subscribes to the stick; Update then
 * waits for isRunning, which the detector sets.
 */
#include "minigames/suspiciouspartner/mercek_movement.h"

#include <cmath>

#include "core/input/joystick_ratio_input_manager.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "minigames/suspiciouspartner/mercek_detector.h"
#include "minigames/suspiciouspartner/suspicious_partner_camera_controller.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(Mercek_Movement);

void Mercek_Movement::Reflect(engine::Fields& f) {
    f.Field("_input", _input);
    f.Field("_camController", _camController);
    f.Field("_upClamp", _upClamp);
    f.Field("_downClamp", _downClamp);
    f.Field("_leftClamp", _leftClamp);
    f.Field("_rightClamp", _rightClamp);
    f.Field("_smoothTime", _smoothTime);
}

void Mercek_Movement::InitMovement(Mercek_Detector* detector) {
    _detector = engine::Ref<Mercek_Detector>(detector);
    _defaultPos = {(_leftClamp + _rightClamp) / 2.f, (_upClamp + _downClamp) / 2.f};
    // The flag keeps a second InitMovement from subscribing again, which would run each handler
    // twice per stick event.
    if (auto* input = _input.get(); input && !_subscribed) {
        input->OnDragging.Add(this, &Mercek_Movement::Dragged);
        input->OnSelected.Add(this, &Mercek_Movement::Selected);
        input->OnRelease.Add(this, &Mercek_Movement::Released);
        _subscribed = true;
    }
    // The motion works on the local position, so it starts from there: a world position here
    // would make the lens jump at the first frame.
    _targetMovementPosition = _finalPosition = transform()->localPosition();
    _targetMovementRotation = _finalRotation = 0.f;
}

// Ratio 0 gives the middle of the range and 1 or -1 its ends. With clamps -2 and 4 the middle is 1
// and the half range 3, so a ratio of 0.5 gives 2.5. The ratio is not clamped here, and z stays as
// it is.
engine::Vector3 Mercek_Movement::PositionFor(const engine::Vector2& ratio) const {
    const float midX = (_rightClamp + _leftClamp) / 2.f;
    const float midY = (_upClamp + _downClamp) / 2.f;
    return {midX + std::fabs(_rightClamp - midX) * ratio.x,
            midY + std::fabs(_upClamp - midY) * ratio.y, transform()->localPosition().z};
}

void Mercek_Movement::Selected(engine::Vector3) {
    if (auto* d = _detector.get()) {
        d->isReleased = false;
        d->set_rayEnabled(true);
    }
    _targetMovementRotation = kHeldTilt;
}

void Mercek_Movement::Dragged(engine::Vector3 ratio) {
    if (auto* cam = _camController.get()) cam->UpdateRatio(ratio);
    _targetMovementPosition = PositionFor({ratio.x, ratio.y});
}

void Mercek_Movement::Released() {
    if (auto* d = _detector.get()) {
        d->isReleased = true;
        d->set_rayEnabled(false);
    }
    if (auto* cam = _camController.get()) cam->ZoomOut();
    _targetMovementRotation = 0.f;
    // A zero ratio sends both the lens and the camera back to the middle of their ranges, not to
    // where they stood at the start.
    Dragged({0.f, 0.f, 0.f});
}

void Mercek_Movement::Update() {
    if (!isRunning) return;
    const float dt = engine::Time::deltaTime();
    auto* t = transform();
    // _velocity carries the speed from one frame to the next, so it must persist between calls and
    // belong to this motion alone.
    _finalPosition = engine::Vec3::SmoothDamp(t->localPosition(), _targetMovementPosition,
                                              _velocity, _smoothTime, dt);
    t->set_localPosition(_finalPosition);
    // The tilt eases in a third of the position's smoothing time, about 0.033 s for 0.1 s. It
    // continues from _finalRotation and is not read back from the transform.
    _finalRotation = engine::Mathf::SmoothDamp(_finalRotation, _targetMovementRotation,
                                               _velocityfloat, _smoothTime / 3.f, dt);
    t->set_localEulerAngles({0.f, 0.f, _finalRotation});
}

}  // namespace GameMechBehaviours::MiniGames
