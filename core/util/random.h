#pragma once
// The game's one random source. Seeded, so a run replays exactly; tests either seed it or
// script its draws to reach the cases a seed would only hit by luck (a draw of exactly 0).
#include <cstdint>
#include <memory>

namespace Utilities {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    virtual int Range(int minInclusive, int maxExclusive) = 0;
    // A uniform float in [0, 1], both ends included.
    virtual float Value() = 0;
    // A uniform 32-bit identifier (random shuffles sort by these).
    virtual uint32_t Next() = 0;
};

// Mersenne twister with our own mapping to ranges, so draws are the same on every standard
// library.
class SeededRandomSource final : public RandomSource {
public:
    explicit SeededRandomSource(uint32_t seed);
    int Range(int minInclusive, int maxExclusive) override;
    float Value() override;
    uint32_t Next() override;

private:
    uint32_t state_[624];
    int index_ = 624;
    void Twist();
};

class Random {
public:
    static constexpr uint32_t kDefaultSeed = 20240601u;

    static int Range(int minInclusive, int maxExclusive);
    // A uniform float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    static float Value();
    static uint32_t Next();

    // Restarts the default source with this seed.
    static void SetSeed(uint32_t seed);
    // Replaces the source (tests); nullptr goes back to a seeded one.
    static void SetSource(std::unique_ptr<RandomSource> source);
    static RandomSource& Source();
};

}  // namespace Utilities
