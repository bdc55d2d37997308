#pragma once
// A 3D object pinned to a place in the overlay plane's visible rectangle, the way an interface
// rectangle is pinned by its anchor and pivot.
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/ui/rect_transform.h"

namespace UI::Overlays::Rect3DOverlayUIElements {

class Rect3DOverlayUIElement : public engine::Script {
    ENGINE_COMPONENT(Rect3DOverlayUIElement)
public:
    static const engine::Vector2 HalfVector;

    // Places the element for the rectangle spanned by these two world corners.
    void UpdatePositionInWorldRect(const engine::Vector3& topLeftCorner,
                                   const engine::Vector3& bottomRightCorner);

    const engine::Rect& rect() const { return _rect; }
    const engine::Vector2& DefaultSize() const { return _defaultSize; }

    void Reflect(engine::Fields& f) override;

protected:
    // Position (x, y) and size in world units.
    engine::Rect _rect{0, 0, 1, 1};
    // (0, 0) the bottom-left of the visible rectangle, (1, 1) its top-right.
    engine::Vector2 Anchor{0.5f, 0.5f};
    // The point of the element's rectangle that sits on the anchor.
    engine::Vector2 Pivot{0.5f, 0.5f};

private:
    engine::Vector2 _defaultSize{1, 1};
};

}  // namespace UI::Overlays::Rect3DOverlayUIElements
