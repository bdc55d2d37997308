/*
 * Drives the rig's animator through the opening and the death, and hands the win to a tween
 * instead. The manager calls Initialize before StartAnim, so the listener is in place when the
 * animation reports its end and play can open. Death and win share the _finished flag, so
 * whichever comes first decides how the camera ends.
 */
#include "minigames/ropedrop/rope_drop_camera.h"

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace GameMechBehaviours::MiniGames {

ENGINE_REGISTER_COMPONENT(RopeDropCamera);

void RopeDropCamera::Reflect(engine::Fields& f) {
    f.Field("_animator", _animator);
    f.Field("_animEventTriggerDetector", _animEventTriggerDetector);
    f.Field("_cameraWinTransform", _cameraWinTransform);
}

// The rig follows by its place under the climber; the transform is kept for the hierarchy alone.
void RopeDropCamera::Initialize(engine::Transform*) {
    if (_animator) _animator->set_enabled(false);
    if (_animEventTriggerDetector) {
        // Removing before adding keeps a single subscription when Initialize runs again.
        _animEventTriggerDetector->AnimEventOccured.Remove(this, &RopeDropCamera::OnAnimEvent);
        _animEventTriggerDetector->AnimEventOccured.Add(this, &RopeDropCamera::OnAnimEvent);
    }
}

void RopeDropCamera::StartAnim() {
    if (!_animator) return;
    _animator->set_enabled(true);
    _animator->SetTrigger("Start");
}

void RopeDropCamera::OnAnimEvent(const std::string& key) {
    if (key != "StartFinished") return;
    // The animator goes off before the event is raised, so listeners find the opening already
    // over.
    if (_animator) _animator->set_enabled(false);
    OnCameraStartAnimFinshed.Raise();
}

void RopeDropCamera::OnDeath() {
    if (_finished) return;
    _finished = true;
    if (!_animator) return;
    _animator->set_enabled(true);
    _animator->SetTrigger("Die");
}

void RopeDropCamera::OnWin() {
    if (_finished) return;
    _finished = true;
    // An enabled animator could write over the positions that the tween sets below.
    if (_animator) _animator->set_enabled(false);
    if (transform()->childCount() == 0 || !_cameraWinTransform) return;
    // The first child glides and the rig itself stays put; 1.5 s fits inside the manager's 1.67 s
    // finish delay.
    engine::Tween::Move(transform()->GetChild(0)->gameObject(), _cameraWinTransform->position(),
                        kWinMoveTime);
}

void RopeDropCamera::OnDestroy() {
    if (_animEventTriggerDetector)
        _animEventTriggerDetector->AnimEventOccured.Remove(this, &RopeDropCamera::OnAnimEvent);
}

}  // namespace GameMechBehaviours::MiniGames
