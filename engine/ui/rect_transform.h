#pragma once
// The transform of interface objects: a rectangle placed by anchors in its parent's rectangle.
// The local position's x and y follow from the anchors, pivot and anchored position; z is free.
//
// Anchors are fractions of the parent's rectangle. Where min == max on an axis the anchor is a
// point and sizeDelta is the size; where they differ the rectangle stretches between the anchor
// points and sizeDelta is what it adds to that span. anchoredPosition is the pivot's offset from
// the anchor reference point (the anchors' span blended by the pivot).
#include <array>

#include "engine/core/transform.h"
#include "engine/math/rect.h"
#include "engine/tween/tweenable.h"

namespace engine {

class Fields;

class RectTransform : public Transform, public IAnchoredPositionTweenable {
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

    const Vector2& anchorMin() const { return anchorMin_; }
    void set_anchorMin(const Vector2& v);
    const Vector2& anchorMax() const { return anchorMax_; }
    void set_anchorMax(const Vector2& v);
    const Vector2& pivot() const { return pivot_; }
    // Moves the rectangle so that the new pivot sits where the anchors put it.
    void set_pivot(const Vector2& v);
    const Vector2& sizeDelta() const { return sizeDelta_; }
    void set_sizeDelta(const Vector2& v);
    const Vector2& anchoredPosition() const { return anchoredPosition_; }
    void set_anchoredPosition(const Vector2& v);
    Vector3 anchoredPosition3D() const;
    void set_anchoredPosition3D(const Vector3& v);
    // Corners relative to the anchors: lower-left to the lower-left anchor, upper-right to the
    // upper-right anchor. Setting one keeps the opposite corner where it is.
    Vector2 offsetMin() const;
    void set_offsetMin(const Vector2& v);
    Vector2 offsetMax() const;
    void set_offsetMax(const Vector2& v);

    // The rectangle in local space, relative to the pivot.
    Rect rect() const;
    // Size of the parent's rectangle; a root (or a child of a plain transform) has the size the
    // canvas gives it through `SetRootSize`.
    Vector2 ParentSize() const;
    void SetRootSize(const Vector2& size);

    // Corners in local space and in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;
    void GetWorldCorners(Vector3 (&out)[4]) const;

    // Makes the size along one axis `size`, whatever the anchors, keeping the pivot in place.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one edge of the parent, `inset` from it, `size` long along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Moves the local position to where the anchors put the pivot; children follow.
    void ApplyLayout();

    // anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition.
    void Reflect(Fields& f) override;

    Vector2 GetTweenAnchoredPosition() const override { return anchoredPosition_; }
    void SetTweenAnchoredPosition(const Vector2& p) override { set_anchoredPosition(p); }

protected:
    void OnTransformChanged() override;
    void OnParentSet(bool worldPositionStays) override;

private:
    // Where the anchors put the pivot (anchoredPosition zero), in the parent's local space.
    Vector2 AnchorReference() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.f, 100.f};
    Vector2 anchoredPosition_{0.f, 0.f};
    Vector2 rootSize_{0.f, 0.f};
    bool applying_ = false;
    Transform* lastParent_ = nullptr;
    // The local x, y the layout last set; anything else means the position was set directly.
    Vector2 laidOut_{0.f, 0.f};
};

}  // namespace engine
