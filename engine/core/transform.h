#pragma once
#include <cstddef>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/sibling_list.h"
#include "engine/math/math.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
public:
    Transform() = default;

    Transform* parent() const { return parent_; }
    // Keeps the world placement when `worldPositionStays`, else keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too

    int childCount() const { return children_.size(); }
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();
    // Path of child names separated by '/', relative to this transform; inactive children count.
    Transform* Find(std::string_view path) const;

    const Vector3& localPosition() const { return localPosition_; }
    void set_localPosition(const Vector3& p);
    const Quaternion& localRotation() const { return localRotation_; }
    void set_localRotation(const Quaternion& q);
    const Vector3& localScale() const { return localScale_; }
    void set_localScale(const Vector3& s);
    Vector3 localEulerAngles() const { return Quat::EulerAngles(localRotation_); }
    void set_localEulerAngles(const Vector3& e) { set_localRotation(Quat::Euler(e)); }

    Vector3 position() const;
    void set_position(const Vector3& p);
    Quaternion rotation() const;
    void set_rotation(const Quaternion& q);
    Vector3 eulerAngles() const { return Quat::EulerAngles(rotation()); }
    void set_eulerAngles(const Vector3& e) { set_rotation(Quat::Euler(e)); }
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const { return rotation() * Vec3::forward; }
    Vector3 right() const { return rotation() * Vec3::right; }
    Vector3 up() const { return rotation() * Vec3::up; }
    void set_forward(const Vector3& f) { set_rotation(Quat::LookRotation(f)); }
    void set_up(const Vector3& u) { set_rotation(Quat::FromToRotation(Vec3::up, u)); }

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& delta, Space space = Space::Self);
    void Rotate(const Vector3& eulers, Space space = Space::Self);
    void Rotate(const Vector3& axis, float angle, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& target, const Vector3& up = Vec3::up);
    void LookAt(const Transform* target, const Vector3& up = Vec3::up) {
        LookAt(target->position(), up);
    }

    // Set by every change of this transform's local values; readers (physics) clear it.
    bool hasChanged = false;
    // Bumped by every change of this transform or of any ancestor.
    uint64_t version() const;

protected:
    // A RectTransform recomputes its layout when its parent or its own values change. An
    // ancestor's change does not call it: a child's layout does not depend on where its parent is.
    virtual void OnTransformChanged() {}
    // Right after SetParent changed the parent (and, when the world placement stays, the local
    // values), before anything is told of the change.
    virtual void OnParentSet(bool /*worldPositionStays*/) {}

private:
    friend class GameObject;
    friend class World;
    friend class SiblingList;
    static constexpr size_t kNoSlot = ~size_t(0);

    // The world matrix is cached. A dirty transform has only dirty descendants (a matrix is
    // rebuilt from the parent's, so a child is never clean under a dirty parent), which lets
    // marking stop at a subtree that is dirty already.
    void MarkDirty();
    void RemoveChild(Transform* child);
    // Pre-order over the descendants, without allocating; `visit` returns false to skip a
    // node's own descendants. `visit` must leave the hierarchy as it is.
    template <typename F>
    void VisitDescendants(F&& visit);

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    SiblingList children_;
    size_t siblingSlot_ = kNoSlot;  // in the parent's children or the scene's roots
    mutable Matrix4x4 world_{1.f};
    mutable bool dirty_ = true;
    uint64_t selfVersion_ = 1;
    mutable uint64_t cachedVersion_ = 0;
};

template <typename F>
void Transform::VisitDescendants(F&& visit) {
    Transform* node = this;
    size_t next = 0;  // the next slot of `node`'s children to look at
    for (;;) {
        Transform* child = nullptr;
        while (next < node->children_.slotCount() && !child) child = node->children_.Slot(next++);
        if (child) {
            if (visit(child)) {
                node = child;
                next = 0;
            }
            continue;
        }
        if (node == this) return;
        next = node->siblingSlot_ + 1;
        node = node->parent_;
    }
}

}  // namespace engine
