#pragma once
// The transform of interface objects: a rectangle placed by anchors in its parent's rectangle.
// The local position's x and y follow from the anchors, pivot and anchored position; z is free.
#include "engine/core/transform.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(const Vector2& p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Transform {
public:
    const Vector2& anchorMin() const { return anchorMin_; }
    void set_anchorMin(const Vector2& v);
    const Vector2& anchorMax() const { return anchorMax_; }
    void set_anchorMax(const Vector2& v);
    const Vector2& pivot() const { return pivot_; }
    void set_pivot(const Vector2& v);
    const Vector2& sizeDelta() const { return sizeDelta_; }
    void set_sizeDelta(const Vector2& v);
    const Vector2& anchoredPosition() const { return anchoredPosition_; }
    void set_anchoredPosition(const Vector2& v);
    Vector3 anchoredPosition3D() const;
    void set_anchoredPosition3D(const Vector3& v);

    // The rectangle in local space, relative to the pivot.
    Rect rect() const;
    // Size of the parent's rectangle; a root (or a child of a plain transform) has the size the
    // canvas gives it through `SetRootSize`.
    Vector2 ParentSize() const;
    void SetRootSize(const Vector2& size);

    // Moves the local position to where the anchors put the pivot; children follow.
    void ApplyLayout();

protected:
    void OnTransformChanged() override;

private:
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.f, 100.f};
    Vector2 anchoredPosition_{0.f, 0.f};
    Vector2 rootSize_{0.f, 0.f};
    bool applying_ = false;
    Transform* lastParent_ = nullptr;
};

}  // namespace engine
