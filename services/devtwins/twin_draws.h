#pragma once
// Where the development twins take their simulated odds from: a whole number drawn uniformly
// from 0 to 99. Seeded, so an offline run replays exactly; tests hand a twin their own source to
// reach a chosen outcome.
#include <cstdint>
#include <random>

namespace Development {

class TwinDraws {
public:
    virtual ~TwinDraws() = default;
    // A whole number in [0, 99].
    virtual int Draw() = 0;
};

class SeededTwinDraws final : public TwinDraws {
public:
    static constexpr uint32_t kDefaultSeed = 20240601u;

    // The seed twins made from now on start from. A run sets its own, so development runs
    // differ from one another unless one is repeated with the same seed.
    static void SetRunSeed(uint32_t seed);
    static uint32_t RunSeed();

    explicit SeededTwinDraws(uint32_t seed = RunSeed()) : engine_(seed) {}
    int Draw() override;

private:
    // The engine's output is the same on every standard library; the distributions are not, so
    // the mapping to 0..99 is our own.
    std::mt19937 engine_;
};

}  // namespace Development
