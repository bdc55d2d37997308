/*
 * Turns an anchor, a pivot and an offset rectangle into a world position, and loads those three
 * values from authored data. Placement changes x and y and keeps the object's own depth.
 */
#include "core/ui/overlays/rect3d_overlay_ui_element.h"

#include "engine/content/reflect.h"
#include "engine/core/transform.h"

namespace UI::Overlays::Rect3DOverlayUIElements {

ENGINE_REGISTER_COMPONENT(Rect3DOverlayUIElement);

const engine::Vector2 Rect3DOverlayUIElement::HalfVector{0.5f, 0.5f};

void Rect3DOverlayUIElement::UpdatePositionInWorldRect(const engine::Vector3& topLeftCorner,
                                                       const engine::Vector3& bottomRightCorner) {
    const engine::Vector3 current = transform()->position();
    // Corners come as top-left and bottom-right, so y runs from the bottom corner up to match
    // Anchor.y = 0 at the bottom.
    const engine::Vector3 anchorPoint{
        engine::Mathf::Lerp(topLeftCorner.x, bottomRightCorner.x, Anchor.x),
        engine::Mathf::Lerp(bottomRightCorner.y, topLeftCorner.y, Anchor.y), current.z};
    // The transform sits at the rectangle's centre: a (0, 0) pivot with size 2 x 1 shifts it by
    // (1, 0.5).
    const engine::Vector2 offset = (HalfVector - Pivot) * _rect.size();
    transform()->set_position(
        {anchorPoint.x + offset.x + _rect.x, anchorPoint.y + offset.y + _rect.y, anchorPoint.z});
}

void Rect3DOverlayUIElement::Reflect(engine::Fields& f) {
    Script::Reflect(f);
    // Authored as [x, y, width, height].
    engine::Vector4 r{_rect.x, _rect.y, _rect.width, _rect.height};
    f.Field("_rect", r);
    f.Field("Anchor", Anchor);
    f.Field("Pivot", Pivot);
    if (f.reading()) {
        // The local copy reaches _rect on reading alone, and the default size follows the loaded
        // size.
        _rect = {r.x, r.y, r.z, r.w};
        _defaultSize = _rect.size();
    }
}

}  // namespace UI::Overlays::Rect3DOverlayUIElements
