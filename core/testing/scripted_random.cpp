/*
 * Answers draws from the two queues in order and counts every Range and Value call, even when the
 * fallback, seeded with 7, supplies the answer.
 */
#include "core/testing/scripted_random.h"

#include <algorithm>

namespace core::testing {

ScriptedRandom::ScriptedRandom() : fallback_(7u) {}

int ScriptedRandom::Range(int minInclusive, int maxExclusive) {
    ++rangeDraws;
    if (ranges.empty()) return fallback_.Range(minInclusive, maxExclusive);
    int v = ranges.front();
    ranges.pop_front();
    // An empty range still uses up its entry.
    if (maxExclusive <= minInclusive) return minInclusive;
    // A listed 9 for Range(0, 3) comes out as 2.
    return std::clamp(v, minInclusive, maxExclusive - 1);
}

float ScriptedRandom::Value() {
    ++valueDraws;
    if (values.empty()) return fallback_.Value();
    float v = values.front();
    values.pop_front();
    return v;
}

uint32_t ScriptedRandom::Next() {
    return fallback_.Next();
}

ScriptedRandom& InstallScriptedRandom() {
    auto source = std::make_unique<ScriptedRandom>();
    // Taken before the move, which leaves source empty.
    auto* raw = source.get();
    Utilities::Random::SetSource(std::move(source));
    return *raw;
}

}  // namespace core::testing
