#pragma once
// A canvas is the root of a tree of interface objects. Its render mode decides where the tree
// sits: over the screen (its rectangle is the screen, divided by the scale factor), on a plane
// in front of a camera, or in the world as an ordinary rectangle.
//
// For the renderer: Canvas::AllActive() lists the root canvases in the order they draw, and
// GraphicsInDrawOrder() each canvas's widgets in hierarchy and sibling order (later on top),
// each with its screen corners and effective alpha (see graphic.h).
#include <vector>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Camera;
class Graphic;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

template <>
struct EnumNames<RenderMode> {
    static const EnumTable& Get();
};

class Canvas : public Behaviour {
    ENGINE_COMPONENT(Canvas)
public:
    RenderMode renderMode() const { return renderMode_; }
    void set_renderMode(RenderMode mode);
    // ScreenSpaceCamera: the camera it faces (none: drawn as an overlay) and its distance.
    Camera* worldCamera() const;
    void set_worldCamera(Camera* camera);
    float planeDistance() const { return planeDistance_; }
    void set_planeDistance(float d);
    // Root canvases draw in increasing order; ties keep the order they were enabled in.
    int sortingOrder() const { return sortingOrder_; }
    void set_sortingOrder(int order) { sortingOrder_ = order; }
    // Screen pixels per canvas unit; set by a CanvasScaler, else 1.
    float scaleFactor() const { return scaleFactor_; }
    void set_scaleFactor(float f);

    bool isRootCanvas() const;
    Canvas* rootCanvas();
    RectTransform* rectTransform() const;

    // Root canvases of active objects, enabled, in drawing order: world-space first, then
    // camera canvases, then overlays, each group by sortingOrder.
    static std::vector<Canvas*> AllActive();
    // Active and enabled graphics under this canvas (nested canvases included), first drawn
    // first.
    std::vector<Graphic*> GraphicsInDrawOrder() const;

    // Places the canvas for the current screen size (the system does this every frame and when
    // the canvas goes live; call it after changing the screen in a test).
    void UpdatePlacement();

    // Screen point of a point in this canvas's world space (its own plane for overlays).
    Vector2 WorldToScreen(const Vector3& world) const;
    // The camera that sees this canvas's widgets, or null for an overlay.
    Camera* EventCamera() const;

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100.f;
    int sortingOrder_ = 0;
    float scaleFactor_ = 1.f;
    long enableSerial_ = 0;
    friend class UISystem;
};

}  // namespace engine
