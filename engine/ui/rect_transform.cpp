/*
 * Converts between anchored layout values and the transform's local position, in both directions.
 * Setters store a value and call ApplyLayout, which places the pivot and then lays out the child
 * rectangles. When the position is set directly, OnTransformChanged and OnParentSet work the
 * anchored position back out of it. The applying_ flag keeps the layout's own writes from being
 * taken for direct moves, and laidOut_ holds the position to compare against. Sizes are not
 * stored: rect() derives them from the parent on each call.
 */
#include "engine/ui/rect_transform.h"

#include "engine/content/reflect.h"
#include "engine/content/registry.h"
#include "engine/core/game_object.h"

namespace engine {
namespace {
// Known by name to content (references, "#RectTransform" paths) but never added as a component;
// objects made with a rect get theirs from the maker.
[[maybe_unused]] const bool installed = [] {
    GameObject::SetRectTransformMaker(
        []() -> std::unique_ptr<Transform> { return std::make_unique<RectTransform>(); });
    return ComponentRegistry::Register<RectTransform>("RectTransform", false);
}();
}  // namespace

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
    // With the flag up, OnTransformChanged does not read this z write back as a direct move.
    // ApplyLayout needs it down again, or it would return at once.
    applying_ = true;
    set_localPosition(lp);
    applying_ = false;
    ApplyLayout();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - sizeDelta_ * pivot_; }
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition_ + sizeDelta_ * (Vector2(1, 1) - pivot_);
}
// Size loses d while the pivot moves by d * (1 - pivot), and the two cancel out in offsetMax. From
// zero size and pivot 0.5, a minimum of 10 gives size -10 and position 5, so the maximum stays 0.
void RectTransform::set_offsetMin(const Vector2& v) {
    Vector2 d = v - offsetMin();
    sizeDelta_ -= d;
    anchoredPosition_ += d * (Vector2(1, 1) - pivot_);
    ApplyLayout();
}
void RectTransform::set_offsetMax(const Vector2& v) {
    Vector2 d = v - offsetMax();
    sizeDelta_ += d;
    anchoredPosition_ += d * pivot_;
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

// The anchors' share of the parent plus sizeDelta: anchors 0.25 to 0.75 in a width of 400 with no
// delta give 200, and pivot 0.5 puts the left edge at -100. The size is not clamped, so a large
// negative delta makes it negative.
Rect RectTransform::rect() const {
    Vector2 size = ParentSize() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
    Vector2 ps = ParentSize();
    // A plain parent has no rectangle of its own: the root size is centred on it.
    Vector2 parentMin = -0.5f * ps;
    // The parent's local origin is its pivot, so its rectangle's minimum must be the starting
    // point for the anchors.
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) parentMin = p->rect().min();
    Vector2 aMin = parentMin + ps * anchorMin_;
    Vector2 aMax = parentMin + ps * anchorMax_;
    return aMin + (aMax - aMin) * pivot_;
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMax(), 0), Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto c = GetLocalCorners();
    const Matrix4x4& m = localToWorldMatrix();
    for (auto& p : c) p = Vector3(m * Vector4(p, 1.f));
    return c;
}

void RectTransform::GetWorldCorners(Vector3 (&out)[4]) const {
    auto c = GetWorldCorners();
    for (int i = 0; i < 4; ++i) out[i] = c[i];
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    Vector2 ps = ParentSize();
    // Solves the size formula in rect() for sizeDelta: 100 wide under a 400 wide parent with
    // anchors 0 to 1 needs -300.
    sizeDelta_[i] = size - ps[i] * (anchorMax_[i] - anchorMin_[i]);
    ApplyLayout();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool far = edge == Edge::Top || edge == Edge::Right;
    float a = far ? 1.f : 0.f;
    anchorMin_[i] = a;
    anchorMax_[i] = a;
    sizeDelta_[i] = size;
    // Measures from the edge to the pivot. Inset 10 and size 30 at the top with pivot 0.5 give -10
    // - 15 = -25, and at the bottom 10 + 15 = 25.
    anchoredPosition_[i] = far ? -inset - size * (1 - pivot_[i]) : inset + size * pivot_[i];
    ApplyLayout();
}

void RectTransform::ApplyLayout() {
    // Setting the local position can report back to this object, and this stops the layout from
    // re-entering itself.
    if (applying_) return;
    applying_ = true;
    Vector2 p = AnchorReference() + anchoredPosition_;
    Vector3 lp = localPosition();
    laidOut_ = p;
    // An unchanged position is not written again, but the children are still laid out, because the
    // size may have changed without the pivot moving.
    if (lp.x != p.x || lp.y != p.y) set_localPosition({p.x, p.y, lp.z});
    // Children's rectangles depend on this one.
    for (int i = 0; i < childCount(); ++i)
        if (auto* c = dynamic_cast<RectTransform*>(GetChild(i))) c->ApplyLayout();
    applying_ = false;
}

void RectTransform::OnParentSet(bool worldPositionStays) {
    lastParent_ = parent();
    if (worldPositionStays) {
        // The transform already holds the local position that keeps it in place; the anchored
        // position follows from it.
        Vector3 lp = localPosition();
        // Must come before ApplyLayout, which would otherwise move the object to where its old
        // anchored position falls in the new parent.
        anchoredPosition_ = Vector2(lp.x, lp.y) - AnchorReference();
    }
    ApplyLayout();
}

void RectTransform::OnTransformChanged() {
    // Under a new parent the anchored position is kept and the local position recomputed, the
    // reverse of a direct move.
    if (parent() != lastParent_) {
        lastParent_ = parent();
        ApplyLayout();
        return;
    }
    if (applying_) return;
    // Code that sets the (local or world) position directly moves the anchored position with
    // it, so the next layout keeps the rectangle where it was put.
    Vector3 lp = localPosition();
    // An exact comparison works because laidOut_ holds the very values the layout wrote. Changes
    // that leave local x and y alone stop here.
    if (lp.x != laidOut_.x || lp.y != laidOut_.y) {
        anchoredPosition_ = Vector2(lp.x, lp.y) - AnchorReference();
        laidOut_ = {lp.x, lp.y};
    }
}

void RectTransform::Reflect(Fields& f) {
    f.Field("anchorMin", anchorMin_);
    f.Field("anchorMax", anchorMax_);
    f.Field("pivot", pivot_);
    f.Field("sizeDelta", sizeDelta_);
    f.Field("anchoredPosition", anchoredPosition_);
    // Loading fills the fields without the setters, so one layout runs after all of them are in.
    if (f.reading()) ApplyLayout();
}

}  // namespace engine
