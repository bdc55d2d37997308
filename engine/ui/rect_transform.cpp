#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"

namespace engine {

void RectTransform::set_anchorMin(const Vector2& v) {
    anchorMin_ = v;
    ApplyLayout();
}
void RectTransform::set_anchorMax(const Vector2& v) {
    anchorMax_ = v;
    ApplyLayout();
}
void RectTransform::set_pivot(const Vector2& v) {
    pivot_ = v;
    ApplyLayout();
}
void RectTransform::set_sizeDelta(const Vector2& v) {
    sizeDelta_ = v;
    ApplyLayout();
}
void RectTransform::set_anchoredPosition(const Vector2& v) {
    anchoredPosition_ = v;
    ApplyLayout();
}
Vector3 RectTransform::anchoredPosition3D() const {
    return {anchoredPosition_.x, anchoredPosition_.y, localPosition().z};
}
void RectTransform::set_anchoredPosition3D(const Vector3& v) {
    anchoredPosition_ = {v.x, v.y};
    Vector3 lp = localPosition();
    lp.z = v.z;
    applying_ = true;
    set_localPosition(lp);
    applying_ = false;
    ApplyLayout();
}

Vector2 RectTransform::ParentSize() const {
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect().size();
    return rootSize_;
}

void RectTransform::SetRootSize(const Vector2& size) {
    rootSize_ = size;
    ApplyLayout();
}

Rect RectTransform::rect() const {
    Vector2 ps = ParentSize();
    Vector2 size = ps * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::ApplyLayout() {
    if (applying_) return;
    applying_ = true;
    Vector2 ps = ParentSize();
    Vector2 parentPivot{0.5f, 0.5f};
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) parentPivot = p->pivot();
    Vector2 parentMin = -parentPivot * ps;
    Vector2 size = ps * (anchorMax_ - anchorMin_) + sizeDelta_;
    Vector2 anchorRef = parentMin + ps * anchorMin_ + (ps * (anchorMax_ - anchorMin_)) * pivot_;
    (void)size;
    Vector2 p = anchorRef + anchoredPosition_;
    Vector3 lp = localPosition();
    if (lp.x != p.x || lp.y != p.y) set_localPosition({p.x, p.y, lp.z});
    // Children's anchors depend on this rectangle.
    for (int i = 0; i < childCount(); ++i)
        if (auto* c = dynamic_cast<RectTransform*>(GetChild(i))) c->ApplyLayout();
    applying_ = false;
}

void RectTransform::OnTransformChanged() {
    if (parent() != lastParent_) {
        lastParent_ = parent();
        ApplyLayout();
    }
}

}  // namespace engine
