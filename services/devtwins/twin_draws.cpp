/*
 * Keeps the seed for generators made later and scales the generator's raw output to a percentage;
 * changing the seed leaves existing generators alone.
 */
#include "services/devtwins/twin_draws.h"

#include "engine/core/statics.h"

namespace Development {
namespace {
uint32_t s_runSeed = SeededTwinDraws::kDefaultSeed;
ENGINE_STATIC_RESET([] { s_runSeed = SeededTwinDraws::kDefaultSeed; });
}  // namespace

void SeededTwinDraws::SetRunSeed(uint32_t seed) {
    s_runSeed = seed;
}

uint32_t SeededTwinDraws::RunSeed() {
    return s_runSeed;
}

int SeededTwinDraws::Draw() {
    // Multiplying first and keeping the upper 32 bits scales without a modulo: 2^31 gives 50, and
    // the largest output, 2^32 - 1, gives 99. The product needs 64 bits.
    return static_cast<int>((uint64_t(engine_()) * 100u) >> 32);
}

}  // namespace Development
