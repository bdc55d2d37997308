/*
 * Keeps canvases in a list, with a map from each one's key to its position there. Removing one
 * empties its slot without moving the others, so the stored positions stay valid until Compact
 * renumbers them.
 */
#include "engine/ui/ui_system.h"

#include "engine/ui/canvas.h"

namespace engine {

void UISystem::OnPhase(Phase phase) {
    if (phase == Phase::EarlyUpdate || phase == Phase::Render) PlaceAll();
}

void UISystem::PlaceAll() {
    for (Canvas* c : Canvases())
        if (c->isRootCanvas()) c->UpdatePlacement();
}

void UISystem::Add(Canvas* c) {
    if (!c || c->id().generation == 0) return;
    // A canvas enabled again goes to the end, as the newest.
    Remove(c);
    index_[Key(c->id())] = canvases_.size();
    canvases_.emplace_back(c);
}

void UISystem::Remove(Canvas* c) {
    if (!c) return;
    auto it = index_.find(Key(c->id()));
    if (it == index_.end()) return;
    canvases_[it->second].reset();
    index_.erase(it);
    ++holes_;
    // Both limits must be passed: 20 slots compact at the 17th hole, 40 slots at the 21st.
    if (holes_ > 16 && holes_ > canvases_.size() / 2) Compact();
}

void UISystem::Compact() {
    size_t w = 0;
    index_.clear();
    for (auto& ref : canvases_) {
        // A canvas destroyed without being disabled is dropped here too.
        Canvas* c = ref.get();
        if (!c) continue;
        index_[Key(c->id())] = w;
        // The write position never passes the one being read, so no unread slot is overwritten and
        // the order holds.
        canvases_[w++] = ref;
    }
    canvases_.resize(w);
    holes_ = 0;
}

std::vector<Canvas*> UISystem::Canvases() const {
    std::vector<Canvas*> out;
    out.reserve(canvases_.size() - holes_);
    for (auto& r : canvases_)
        if (Canvas* c = r.get()) out.push_back(c);
    return out;
}

}  // namespace engine
