#pragma once
// Keeps the world's canvases and places the root ones for the screen: before the event system
// reads them in EarlyUpdate, and again before drawing, after game code has run.
#include <vector>

#include "engine/core/world.h"

namespace engine {

class Canvas;

class UISystem : public WorldSystem {
public:
    int Priority() const override { return -75; }
    void OnPhase(Phase phase) override;

    void Add(Canvas* c);
    void Remove(Canvas* c);
    // Enabled canvases in the order they were enabled.
    std::vector<Canvas*> Canvases() const;
    long NextSerial() { return ++serial_; }
    void PlaceAll();

private:
    std::vector<Ref<Canvas>> canvases_;
    long serial_ = 0;
};

}  // namespace engine
