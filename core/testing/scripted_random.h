#pragma once
// A random source whose draws a test lists in advance; past the list it falls back to a seeded
// source, so only the draws that matter need writing down.
#include <deque>
#include <memory>

#include "core/util/random.h"

namespace core::testing {

class ScriptedRandom final : public Utilities::RandomSource {
public:
    ScriptedRandom();
    int Range(int minInclusive, int maxExclusive) override;
    float Value() override;
    uint32_t Next() override;

    std::deque<float> values;  // answers to Value()
    std::deque<int> ranges;    // answers to Range(), clamped into the asked range
    int valueDraws = 0;
    int rangeDraws = 0;

private:
    Utilities::SeededRandomSource fallback_;
};

// Installs a ScriptedRandom as the game's source and hands it out.
ScriptedRandom& InstallScriptedRandom();

}  // namespace core::testing
