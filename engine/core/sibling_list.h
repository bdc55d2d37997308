#pragma once
// The ordered transforms under one parent, or at the root of one scene.
//
// Adding at the end and removing anywhere take constant time: a transform knows its slot, and a
// removal leaves a hole. Everything that reads by position (At, IndexOf) sees the list as if
// the holes had been erased, so indices mean exactly what they would in a plain vector; holes
// that lie only at the front are skipped by an offset, and holes among the entries are closed
// up once, on the next read by position.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Transform;

class SiblingList {
public:
    int size() const { return static_cast<int>(items_.size() - holes_); }
    bool empty() const { return size() == 0; }
    bool Contains(const Transform* t) const;

    void Add(Transform* t);
    void Remove(Transform* t);
    // Moves `t` (which must be listed) to `index`, clamped to the list.
    void Move(Transform* t, int index);

    // nullptr outside 0..size()-1.
    Transform* At(int index) const;
    // -1 when `t` is not listed.
    int IndexOf(const Transform* t) const;

    // Visits every entry in order while `visit` returns true. `visit` must not add, remove or
    // read by position: the walk runs over the raw slots.
    template <typename F>
    bool Visit(F&& visit) const {
        for (size_t i = head_; i < items_.size(); ++i)
            if (items_[i] && !visit(items_[i])) return false;
        return true;
    }

    // The raw slots, holes included, for walks that keep their place by a transform's slot.
    Transform* Slot(size_t slot) const { return slot < items_.size() ? items_[slot] : nullptr; }
    size_t slotCount() const { return items_.size(); }

private:
    void Compact() const;

    mutable std::vector<Transform*> items_;
    mutable size_t holes_ = 0;  // nullptr entries, the leading ones included
    mutable size_t head_ = 0;   // leading nullptr entries
};

}  // namespace engine
