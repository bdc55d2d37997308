/*
 * Keeps an ordered list of transforms in which each entry stores its own slot, so a membership
 * test is one comparison and a removal just blanks the slot. Compact closes the holes and rewrites
 * the slot of each entry it shifts. As a transform has a single slot field, it must leave one list
 * before it joins another.
 */
#include "engine/core/sibling_list.h"

#include <algorithm>

#include "engine/core/transform.h"

namespace engine {

bool SiblingList::Contains(const Transform* t) const {
    return t && t->siblingSlot_ < items_.size() && items_[t->siblingSlot_] == t;
}

void SiblingList::Add(Transform* t) {
    if (!t || Contains(t)) return;
    t->siblingSlot_ = items_.size();
    items_.push_back(t);
}

void SiblingList::Remove(Transform* t) {
    if (!Contains(t)) return;
    items_[t->siblingSlot_] = nullptr;
    t->siblingSlot_ = Transform::kNoSlot;
    ++holes_;
    // Trailing holes go at once, so the last slot holds an entry whenever the list is not empty.
    while (!items_.empty() && !items_.back()) {
        items_.pop_back();
        --holes_;
        head_ = std::min(head_, items_.size());
    }
    while (head_ < items_.size() && !items_[head_]) ++head_;
    // Leading holes cost nothing to read past, but should not outgrow the list for ever.
    if (head_ > 64 && head_ > items_.size() - holes_) Compact();
}

void SiblingList::Compact() const {
    size_t w = 0;
    for (size_t r = head_; r < items_.size(); ++r) {
        Transform* t = items_[r];
        if (!t) continue;
        t->siblingSlot_ = w;
        items_[w++] = t;
    }
    items_.resize(w);
    holes_ = 0;
    head_ = 0;
}

Transform* SiblingList::At(int index) const {
    if (index < 0 || index >= size()) return nullptr;
    // Unequal counts mean a hole among the entries, which would put later indices off.
    if (holes_ != head_) Compact();
    return items_[head_ + static_cast<size_t>(index)];
}

int SiblingList::IndexOf(const Transform* t) const {
    if (!Contains(t)) return -1;
    if (holes_ != head_) Compact();
    return static_cast<int>(t->siblingSlot_ - head_);
}

void SiblingList::Move(Transform* t, int index) {
    if (!Contains(t)) return;
    // Without holes, slots equal indices: moving A to 2 in A B C D gives B C A D, and slots 0 to 2
    // are renumbered.
    Compact();
    const size_t from = t->siblingSlot_;
    const size_t to = static_cast<size_t>(std::clamp(index, 0, size() - 1));
    if (from < to)
        std::rotate(items_.begin() + std::ptrdiff_t(from), items_.begin() + std::ptrdiff_t(from) + 1,
                    items_.begin() + std::ptrdiff_t(to) + 1);
    else if (to < from)
        std::rotate(items_.begin() + std::ptrdiff_t(to), items_.begin() + std::ptrdiff_t(from),
                    items_.begin() + std::ptrdiff_t(from) + 1);
    for (size_t i = std::min(from, to); i <= std::max(from, to); ++i) items_[i]->siblingSlot_ = i;
}

}  // namespace engine
