#pragma once
// Keeps the world's canvases and places the root ones for the screen: before the event system
// reads them in EarlyUpdate, and again before drawing, after game code has run.
//
// Adding and removing a canvas take constant time: the list keeps holes where canvases left,
// closed up once they outnumber the canvases.
#include <cstdint>
#include <unordered_map>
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
    static uint64_t Key(ObjectId id) { return (uint64_t(id.generation) << 32) | id.index; }
    void Compact();

    std::vector<Ref<Canvas>> canvases_;  // empty Refs are holes
    std::unordered_map<uint64_t, size_t> index_;
    size_t holes_ = 0;
    long serial_ = 0;
};

}  // namespace engine
