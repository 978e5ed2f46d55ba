#pragma once
// One seeded generator for all game randomness: the same seed and input give the same run.
// The whole-number draws come in two forms whose names say which end is included.
#include <cstdint>

namespace sf {

class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }
    void reseed(uint64_t seed);
    uint64_t seed() const { return seed_; }

    uint32_t next();        // 32 random bits
    float value();          // uniform in [0, 1)
    float range(float a, float b);  // uniform in [a, b]
    int intExclusive(int min, int maxExclusive);  // [min, maxExclusive); min when the range is empty
    int intInclusive(int min, int max);           // [min, max]
    bool chance(float p) { return value() < p; }

private:
    uint64_t seed_ = 1, state_ = 0;
};

// The game's generator (seeded by --seed, or at random and logged).
Random& rng();

}  // namespace sf
