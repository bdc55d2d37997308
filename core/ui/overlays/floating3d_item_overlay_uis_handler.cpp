/*
 * Measures the rectangle the overlay camera sees at the depth of the overlays' parent and
 * publishes its corners as statics for the overlays to read. Initialize has to run first: it
 * copies the authored camera and parent into the statics that the static methods work from.
 * UpdateBorders then repeats the measurement and sets the current render width against the one
 * stored at the start.
 */
#include "core/ui/overlays/floating3d_item_overlay_uis_handler.h"

#include "engine/content/reflect.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"

namespace UI::Overlays {

ENGINE_REGISTER_COMPONENT(Floating3DItemOverlayUIsHandler);

engine::Vector3 Floating3DItemOverlayUIsHandler::ViewportTopLeft{0, 0, 0};
engine::Vector3 Floating3DItemOverlayUIsHandler::ViewportBottomRight{0, 0, 0};
engine::Vector3 Floating3DItemOverlayUIsHandler::ViewportHalfBottomRight{0, 0, 0};
float Floating3DItemOverlayUIsHandler::CurrentResolutionRatio = 1.f;
engine::Ref<engine::Camera> Floating3DItemOverlayUIsHandler::_cameraStatic;
engine::Ref<engine::Transform> Floating3DItemOverlayUIsHandler::_overlaysParentStatic;
float Floating3DItemOverlayUIsHandler::_resStartWidth = 0.f;
engine::Vector3 Floating3DItemOverlayUIsHandler::_defaultScale{1, 1, 1};

ENGINE_STATIC_RESET([] { Floating3DItemOverlayUIsHandler::ResetStatics(); });

void Floating3DItemOverlayUIsHandler::ResetStatics() {
    ViewportTopLeft = ViewportBottomRight = ViewportHalfBottomRight = {0, 0, 0};
    CurrentResolutionRatio = 1.f;
    _cameraStatic.reset();
    _overlaysParentStatic.reset();
    _resStartWidth = 0.f;
    _defaultScale = {1, 1, 1};
}

void Floating3DItemOverlayUIsHandler::Initialize() {
    _cameraStatic = _camera;
    _overlaysParentStatic = _overlaysParent;
    MeasureCorners();
    // The baseline for CurrentResolutionRatio; UpdateBorders never moves it.
    _resStartWidth = static_cast<float>(engine::Screen::renderWidth());
    _defaultScale = transform()->localScale();
}

void Floating3DItemOverlayUIsHandler::MeasureCorners() {
    engine::Camera* cam = _cameraStatic.get();
    engine::Transform* parent = _overlaysParentStatic.get();
    // On failure the corners keep their previous values, which are zero if nothing was measured
    // yet.
    if (!cam || !parent) {
        engine::Log::Error("Floating3DItemOverlayUIsHandler: the overlay camera or parent is missing");
        return;
    }
    const float d = engine::Vec3::Distance(cam->transform()->position(), parent->position());
    // Viewport x runs left to right and y bottom to top, with z as the depth. An orthographic size
    // of 5 on a 450 x 800 screen gives a half width of 5 * 450 / 800 = 2.8125.
    ViewportTopLeft = cam->ViewportToWorldPoint({0.f, 1.f, d});
    ViewportBottomRight = cam->ViewportToWorldPoint({1.f, 0.f, d});
    ViewportHalfBottomRight = cam->ViewportToWorldPoint({1.f, 0.5f, d});
}

void Floating3DItemOverlayUIsHandler::UpdateBorders() {
    MeasureCorners();
    // Before Initialize the width is 0, and the ratio stays as it was instead of dividing by it.
    if (_resStartWidth > 0.f)
        CurrentResolutionRatio = static_cast<float>(engine::Screen::renderWidth()) / _resStartWidth;
}

engine::Vector3 Floating3DItemOverlayUIsHandler::ScreenPointToOverlayUIPoint(
    const engine::Vector3& screenPoint) {
    engine::Camera* cam = _cameraStatic.get();
    // Without a camera the screen point comes back unconverted.
    return cam ? cam->ScreenToWorldPoint(screenPoint) : screenPoint;
}

void Floating3DItemOverlayUIsHandler::SetActiveCurrentFloatingObject(bool value) {
    if (engine::Transform* parent = _overlaysParentStatic.get())
        parent->gameObject()->SetActive(value);
}

engine::Vector3 Floating3DItemOverlayUIsHandler::CameraUp() const {
    // Reads the authored field rather than the static copy, so it does not depend on Initialize.
    engine::Camera* cam = _camera.get();
    return cam ? cam->transform()->up() : engine::Vec3::up;
}

void Floating3DItemOverlayUIsHandler::Reflect(engine::Fields& f) {
    Script::Reflect(f);
    f.Field("_camera", _camera);
    f.Field("_overlaysParent", _overlaysParent);
}

}  // namespace UI::Overlays
