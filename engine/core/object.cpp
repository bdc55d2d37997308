#include "engine/core/object.h"

#include <cassert>
#include <mutex>
#include <vector>

namespace engine {
namespace {

// Slots are reused, generations never are: a fresh generation comes from a process-wide counter,
// so an id from an earlier object (or an earlier world) can never resolve to a newer object.
struct Registry {
    std::vector<Object*> slots{nullptr};  // slot 0 stays empty
    std::vector<uint32_t> generations{0};
    std::vector<uint32_t> free;
    uint32_t nextGeneration = 1;
};

Registry& Reg() {
    static Registry r;
    return r;
}

}  // namespace

Object::Object() {
    auto& r = Reg();
    uint32_t index;
    if (!r.free.empty()) {
        index = r.free.back();
        r.free.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back(nullptr);
        r.generations.push_back(0);
    }
    uint32_t gen = r.nextGeneration++;
    if (r.nextGeneration == 0) r.nextGeneration = 1;
    r.slots[index] = this;
    r.generations[index] = gen;
    id_ = {index, gen};
}

Object::~Object() { Unregister(); }

void Object::Unregister() {
    auto& r = Reg();
    if (id_.generation == 0) return;
    if (id_.index < r.slots.size() && r.generations[id_.index] == id_.generation) {
        r.slots[id_.index] = nullptr;
        r.generations[id_.index] = 0;
        r.free.push_back(id_.index);
    }
    // Keep the index so that the object can still report what it was; generation 0 marks it dead.
    id_.generation = 0;
}

Object* Object::Resolve(ObjectId id) {
    if (id.generation == 0) return nullptr;
    auto& r = Reg();
    if (id.index >= r.slots.size() || r.generations[id.index] != id.generation) return nullptr;
    return r.slots[id.index];
}

}  // namespace engine
