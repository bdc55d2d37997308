#include "engine/ui/ui_system.h"

#include <algorithm>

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
    Remove(c);
    canvases_.emplace_back(c);
}

void UISystem::Remove(Canvas* c) {
    canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                   [c](const Ref<Canvas>& r) { return !r || r.get() == c; }),
                    canvases_.end());
}

std::vector<Canvas*> UISystem::Canvases() const {
    std::vector<Canvas*> out;
    for (auto& r : canvases_)
        if (Canvas* c = r.get()) out.push_back(c);
    return out;
}

}  // namespace engine
