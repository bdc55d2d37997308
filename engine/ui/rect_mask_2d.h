#pragma once
// A rectangle mask: every maskable graphic below it (and on its own object) is cut to the
// mask's rectangle on the screen, and touches outside that rectangle pass through them.
// Nested masks intersect. A mask clips by its screen bounds, so under a rotated parent the
// cut follows the rotated rectangle's bounding box, not its edges.
//
// Clipping happens on the widgets' triangles (`Graphic::PopulateClippedMesh`), with texture
// coordinates and colours interpolated at the cut, so every renderer draws the same pixels
// and batching is unchanged.
#include <vector>

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/component.h"
#include "engine/math/rect.h"

namespace engine {

class GameObject;
class RectTransform;
struct UIVertex;

class RectMask2D : public Behaviour {
    ENGINE_COMPONENT(RectMask2D)
public:
    RectTransform* rectTransform() const;
    // The mask's rectangle on the screen in pixels (its corners' bounds).
    Rect ScreenRect() const;

    // The intersection of the live masks at and above `go`; false when none applies.
    static bool ClipRectFor(const GameObject* go, Rect& clip);
    // Cuts a triangle list (three vertices a triangle) to `clip`; triangles wholly outside
    // vanish, cut ones become fans over the part inside.
    static void ClipTriangles(std::vector<UIVertex>& triangles, const Rect& clip);

    void Reflect(Fields& f) override;
};

}  // namespace engine
