/*
 * Produces random numbers from a 624-word twister state and serves them through one shared source.
 * The static draws go through Source(), which creates a generator with the default seed on first
 * use. SetSeed and SetSource replace that source, and the static reset drops it, so the next draw
 * starts the default sequence again.
 */
#include "core/util/random.h"

#include "engine/core/statics.h"

namespace Utilities {

SeededRandomSource::SeededRandomSource(uint32_t seed) {
    state_[0] = seed;
    for (uint32_t i = 1; i < 624; ++i)
        state_[i] = 1812433253u * (state_[i - 1] ^ (state_[i - 1] >> 30)) + i;
}

void SeededRandomSource::Twist() {
    // The words are renewed in place and in order: from i = 227 on, (i + 397) % 624 reads words
    // already renewed in this pass.
    for (int i = 0; i < 624; ++i) {
        uint32_t y = (state_[i] & 0x80000000u) | (state_[(i + 1) % 624] & 0x7fffffffu);
        uint32_t v = state_[(i + 397) % 624] ^ (y >> 1);
        if (y & 1u) v ^= 0x9908b0dfu;
        state_[i] = v;
    }
    index_ = 0;
}

uint32_t SeededRandomSource::Next() {
    if (index_ >= 624) Twist();
    uint32_t y = state_[index_++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    return y;
}

int SeededRandomSource::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    // Scales the draw by its high bits instead of a remainder: for Range(0, 10), a draw of
    // 0x80000000 gives 5. The 64-bit steps keep even the full int range from overflowing.
    return static_cast<int>(int64_t(minInclusive) + int64_t((uint64_t(Next()) * span) >> 32));
}

float SeededRandomSource::Value() {
    // 2^24 + 1 evenly spaced values, so both 0 and 1 can come up.
    constexpr uint32_t kSteps = 1u << 24;
    // The largest draw, 0xffffffff, gives k = 2^24 and so exactly 1.
    uint32_t k = static_cast<uint32_t>((uint64_t(Next()) * (kSteps + 1)) >> 32);
    return static_cast<float>(k) / static_cast<float>(kSteps);
}

namespace {
std::unique_ptr<RandomSource>& Current() {
    static std::unique_ptr<RandomSource> source;
    return source;
}
ENGINE_STATIC_RESET([] { Current().reset(); });
}  // namespace

// The returned reference is valid only until SetSeed, SetSource or a static reset replaces the
// source.
RandomSource& Random::Source() {
    auto& s = Current();
    if (!s) s = std::make_unique<SeededRandomSource>(kDefaultSeed);
    return *s;
}

int Random::Range(int minInclusive, int maxExclusive) {
    return Source().Range(minInclusive, maxExclusive);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + Source().Value() * (maxInclusive - minInclusive);
}

float Random::Value() {
    return Source().Value();
}

uint32_t Random::Next() {
    return Source().Next();
}

void Random::SetSeed(uint32_t seed) {
    Current() = std::make_unique<SeededRandomSource>(seed);
}

void Random::SetSource(std::unique_ptr<RandomSource> source) {
    Current() = std::move(source);
}

}  // namespace Utilities
