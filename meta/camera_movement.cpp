/*
 * Turns a count of opened tiles into an orthographic size and tweens the camera to it from its
 * present size. Awake has to find the camera first; without one, ChangeSize does nothing.
 */
#include "meta/camera_movement.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/math.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/tween/tween.h"

ENGINE_REGISTER_COMPONENT(CameraMovement);

void CameraMovement::Awake() {
    _camera = GetComponent<engine::Camera>();
}

void CameraMovement::ChangeSize(float openedTileCount) {
    auto* camera = _camera.get();
    if (!camera) return;
    const int height = engine::Screen::height();
    if (height <= 0) {
        engine::Log::Warning("CameraMovement: the screen has no height; the size stays");
        return;
    }
    const float ratio = static_cast<float>(engine::Screen::width()) / static_cast<float>(height);
    // At 450 by 800, 4 tiles give 0.5625 * 4 / 5 = 0.45, so 7 + 8 * 0.45 = 10.6.
    const float target = engine::Mathf::Lerp(
        kMinSize, kMaxSize, engine::Mathf::Clamp01(ratio * openedTileCount / kTilesForFullSize));
    // The camera may be destroyed while the tween runs, so the callback checks a Ref on each
    // update.
    engine::Ref<engine::Camera> cam(camera);
    engine::Tween::Value(gameObject(), camera->orthographicSize, target, kTime)
        .SetOnUpdate([cam](float size) {
            if (auto* c = cam.get()) c->orthographicSize = size;
        });
}
