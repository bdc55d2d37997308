#pragma once
// Measures the plane on which the 3D overlays (drifting bubbles, fixed key slots) are drawn:
// the rectangle the overlay camera sees at the distance of the overlays' parent.
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/math.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace UI::Overlays {

class Floating3DItemOverlayUIsHandler : public engine::Script {
    ENGINE_COMPONENT(Floating3DItemOverlayUIsHandler)
public:
    // World corners of the visible rectangle on the overlay plane.
    static engine::Vector3 ViewportTopLeft;
    static engine::Vector3 ViewportBottomRight;
    static engine::Vector3 ViewportHalfBottomRight;
    static float CurrentResolutionRatio;

    void Initialize();
    // Measures the rectangle again and how far the screen width moved from the start.
    static void UpdateBorders();
    // A screen point whose z is the distance from the camera, on the overlay camera's side.
    static engine::Vector3 ScreenPointToOverlayUIPoint(const engine::Vector3& screenPoint);
    // Shows or hides every floating overlay at once.
    static void SetActiveCurrentFloatingObject(bool value);

    engine::Vector3 CameraUp() const;
    static engine::Vector3 DefaultScale() { return _defaultScale; }
    static float ResStartWidth() { return _resStartWidth; }

    void Reflect(engine::Fields& f) override;

private:
    static void MeasureCorners();

public:
    // Class-wide state back to its start (the test kit).
    static void ResetStatics();

private:

    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Transform> _overlaysParent;

    static engine::Ref<engine::Camera> _cameraStatic;
    static engine::Ref<engine::Transform> _overlaysParentStatic;
    static float _resStartWidth;
    static engine::Vector3 _defaultScale;
};

}  // namespace UI::Overlays
