#include "platform/core/random.h"

namespace sf {

void Random::reseed(uint64_t seed) {
    seed_ = seed;
    state_ = seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
}

uint32_t Random::next() {
    // splitmix64: tiny, fast and the same on every platform (unlike <random>'s distributions).
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return uint32_t((z ^ (z >> 31)) >> 32);
}

float Random::value() { return float(next() >> 8) * (1.0f / 16777216.0f); }

float Random::range(float a, float b) {
    // 24 bits over [0, 2^24] inclusive, so both ends can be drawn.
    float u = float(next() % 16777217u) * (1.0f / 16777216.0f);
    return a + (b - a) * u;
}

int Random::intExclusive(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    uint32_t span = uint32_t(int64_t(maxExclusive) - min);
    return int(int64_t(min) + next() % span);
}

int Random::intInclusive(int min, int max) {
    if (max < min) return min;
    uint64_t span = uint64_t(int64_t(max) - min) + 1;
    return int(int64_t(min) + int64_t(next() % span));
}

Random& rng() {
    static Random r;
    return r;
}

}  // namespace sf
