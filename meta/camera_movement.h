#pragma once
// Sizes an orthographic camera to a board's opened tiles: 7 for none, growing with the tiles and
// the screen's width to height, up to 15. A screen with no height yet has no shape to size for,
// so the camera keeps its size.
#include "engine/content/registry.h"
#include "engine/core/component.h"

namespace engine {
class Camera;
}

class CameraMovement : public engine::Script {
    ENGINE_COMPONENT(CameraMovement)
public:
    static constexpr float kMinSize = 7.f;
    static constexpr float kMaxSize = 15.f;
    static constexpr float kTilesForFullSize = 5.f;
    static constexpr float kTime = 0.2f;

    void Awake() override;
    void ChangeSize(float openedTileCount);

private:
    engine::Ref<engine::Camera> _camera;
};
