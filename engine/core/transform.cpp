/*
 * Stores local positions, rotations and scales in a tree and derives world values from them. The
 * local setters end in MarkDirty, which flags the subtree, and localToWorldMatrix rebuilds flagged
 * matrices on the next read. World setters convert into the parent's space and go through the
 * local ones. World rotation and scale are not cached but multiplied up the parent chain on each
 * read. SetParent refuses cycles, without which the loops up the parents would not end.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {
namespace {
// One counter serves all transforms, so a later change anywhere gets a higher number than any
// earlier one. That lets version() take the maximum over the ancestors and still rise when any of
// them changes.
uint64_t NextVersion() {
    static uint64_t v = 1;
    return ++v;
}
}  // namespace

void Transform::MarkDirty() {
    hasChanged = true;
    // The version moves even when the subtree is dirty already, since readers may compare it
    // without reading the matrix.
    selfVersion_ = NextVersion();
    if (!dirty_) {
        dirty_ = true;
        VisitDescendants([](Transform* t) {
            // Everything below a dirty node is dirty too, so its subtree is skipped.
            if (t->dirty_) return false;
            t->dirty_ = true;
            return true;
        });
    }
    OnTransformChanged();
}

uint64_t Transform::version() const {
    uint64_t v = selfVersion_;
    for (const Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->selfVersion_);
    return v;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    if (!dirty_) return world_;
    auto place = [](const Transform* t) {
        Matrix4x4 local = glm::translate(Matrix4x4(1.f), t->localPosition_) *
                          glm::mat4_cast(t->localRotation_) *
                          glm::scale(Matrix4x4(1.f), t->localScale_);
        // Uses the parent's cached matrix as it stands, so the parent has to be placed first.
        t->world_ = t->parent_ ? t->parent_->world_ * local : local;
        t->dirty_ = false;
    };
    if (!parent_ || !parent_->dirty_) {
        place(this);
        return world_;
    }
    // Up to the first placed ancestor, then back down: a loop, so no depth of hierarchy can run
    // out of stack. A clean transform's ancestors are all clean (MarkDirty marks downwards).
    std::vector<const Transform*> chain;
    // Collected from this transform upwards, then placed in reverse, so each parent is ready
    // before its child.
    for (const Transform* t = this; t && t->dirty_; t = t->parent_) chain.push_back(t);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) place(*it);
    return world_;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

// The fourth column of the matrix holds the translation.
Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

void Transform::set_position(const Vector3& p) {
    if (parent_) {
        set_localPosition(Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1.f)));
    } else {
        set_localPosition(p);
    }
}

// Multiplies the rotations alone, because a matrix with uneven scales in it would not yield a
// clean rotation.
Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
    return q;
}

// World rotation is parent times local, so the local one is the parent's inverse times q.
// Normalising stops rounding errors from building up.
void Transform::set_rotation(const Quaternion& q) {
    set_localRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * q)
                              : glm::normalize(q));
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    set_position(p);
    set_rotation(q);
}

// A product per axis that ignores rotation, so it is only approximate when a turned child sits
// under an unevenly scaled parent.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) s *= t->localScale_;
    return s;
}

void Transform::set_localPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}
void Transform::set_localRotation(const Quaternion& q) {
    localRotation_ = q;
    MarkDirty();
}
void Transform::set_localScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1.f));
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.f));
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return glm::inverse(rotation()) * d;
}
Vector3 Transform::TransformVector(const Vector3& v) const {
    // A w of 0 leaves the translation out, while rotation and scale still apply.
    return Vector3(localToWorldMatrix() * Vector4(v, 0.f));
}
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return Vector3(worldToLocalMatrix() * Vector4(v, 0.f));
}

// The distance is in world units in both spaces: Self turns d by the rotation but does not scale
// it.
void Transform::Translate(const Vector3& d, Space space) {
    if (space == Space::World)
        set_position(position() + d);
    else
        set_position(position() + TransformDirection(d));
}

void Transform::Rotate(const Vector3& eulers, Space space) {
    Quaternion q = Quat::Euler(eulers);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (space == Space::Self)
        set_localRotation(localRotation_ * q);
    else
        set_rotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
    if (space == Space::Self)
        set_localRotation(localRotation_ * Quat::AngleAxis(angle, axis));
    else
        set_rotation(Quat::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quat::AngleAxis(angle, axis);
    Vector3 p = position();
    set_position(point + q * (p - point));
    set_rotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 d = target - position();
    // A target at the same spot gives no direction to look in, so the rotation stays.
    if (glm::length(d) < 1e-6f) return;
    set_rotation(Quat::LookRotation(d, up));
}

Transform* Transform::GetChild(int index) const { return children_.At(index); }

int Transform::GetSiblingIndex() const {
    // IndexOf gives -1 for a transform its parent does not list; that reads as 0 here.
    if (parent_) return std::max(0, parent_->children_.IndexOf(this));
    if (gameObject() && gameObject()->scene()) return gameObject()->scene()->RootIndexOf(this);
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        if (gameObject() && gameObject()->scene()) gameObject()->scene()->MoveRoot(this, index);
        return;
    }
    if (!parent_->children_.Contains(this)) return;
    parent_->children_.Move(this, index);
    // Order does not affect placement, so nothing is marked dirty, but a layout may depend on it.
    OnTransformChanged();
}

// Far beyond any real index; for a child, Move clamps it to the last place.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

void Transform::RemoveChild(Transform* child) { children_.Remove(child); }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // The world values must be read before the parent changes, as they are derived through the old
    // one.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    GameObject* go = gameObject();
    World* world = World::Current();

    if (parent_) {
        // Leaves the old list before joining the new one: Add overwrites the slot by which Remove
        // finds the entry.
        parent_->RemoveChild(this);
    } else if (go->scene()) {
        go->scene()->RemoveRoot(this);
    }
    parent_ = newParent;
    if (parent_) {
        parent_->children_.Add(this);
        go->scene_ = parent_->gameObject()->scene_;
        // Children follow their parent's scene.
        VisitDescendants([scene = go->scene_](Transform* t) {
            t->gameObject()->scene_ = scene;
            return true;
        });
    } else if (go->scene()) {
        go->scene()->AddRoot(this);
    }

    // The fields are written directly, not through the setters, so OnTransformChanged runs once,
    // after OnParentSet. A world scale of 4 under a parent scale of 2 becomes a local 2; on an
    // axis where the parent's scale is 0, the world value is kept instead of dividing.
    if (worldPositionStays) {
        if (parent_) {
            Vector3 ps = parent_->lossyScale();
            localPosition_ = Vector3(parent_->worldToLocalMatrix() * Vector4(wp, 1.f));
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
            localScale_ = Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                  ps.z != 0 ? ws.z / ps.z : ws.z);
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    OnParentSet(worldPositionStays);
    // Marks the subtree even if no local value changed: its cached matrices were built from the
    // old parent.
    MarkDirty();
    if (world) world->OnParentChanged(go);
}

// Takes the last child each time, whose slot is simply popped, so no new hole is left behind.
void Transform::DetachChildren() {
    while (!children_.empty()) children_.At(children_.size() - 1)->SetParent(nullptr, true);
}

// Walks down one name at a time. Empty parts are skipped, so "a//b" equals "a/b" and an empty path
// gives this transform. Among children of the same name the first in order is taken, and the
// search does not go back to try the others.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        cur->children_.Visit([&](const Transform* c) {
            if (c->gameObject()->name() == part) next = c;
            return next == nullptr;
        });
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

}  // namespace engine
