#include "services/devtwins/twin_draws.h"

namespace Development {

int SeededTwinDraws::Draw() {
    return static_cast<int>((uint64_t(engine_()) * 100u) >> 32);
}

}  // namespace Development
