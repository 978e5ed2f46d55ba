/*
 * Turns a duration and vibrato into a whole number of swings, then gives the displacement at a
 * normalized time. A punch is computed afresh on each call, while a shake is drawn once into a
 * vector and afterwards only read. Both lookups return zero for NaN and outside (0, 1).
 */
#include "platform/tween/oscillation.h"

#include <algorithm>
#include <cmath>

namespace sf {
namespace {

// 24 random bits to [0, 1): the same on every platform, unlike the standard distributions.
float uniform01(std::mt19937& rng) { return static_cast<float>(rng() >> 8) * (1.0f / 16777216.0f); }

}  // namespace

int oscillationSwings(float duration, int vibrato) {
    return std::max(1, static_cast<int>(std::lround(std::max(0.0f, duration) * std::max(0, vibrato))));
}

float punchCurve(float u, int swings, float elasticity) {
    if (!(u > 0) || u >= 1 || swings < 1) return 0;
    float x = u * static_cast<float>(swings);
    // The limit matters when u just below 1 rounds x up to swings. For 4 swings, u = 0.375 gives x
    // = 1.5, k = 1 and -0.75 * elasticity.
    int k = std::min(static_cast<int>(x), swings - 1);
    float amplitude = 1 - static_cast<float>(k) / static_cast<float>(swings);
    float s = std::sin(kPi * (x - static_cast<float>(k))) * amplitude;
    return k % 2 == 0 ? s : -s * std::clamp(elasticity, 0.0f, 1.0f);
}

void makeShakeOffsets(std::vector<Vec3>& out, int swings, float strength, float randomness, bool fadeOut,
                      std::mt19937& rng) {
    out.resize(static_cast<size_t>(std::max(1, swings)));
    float angle = uniform01(rng) * 360.0f;
    for (size_t k = 0; k < out.size(); ++k) {
        if (k > 0) angle += 180.0f + (uniform01(rng) * 2 - 1) * randomness;
        float s = fadeOut ? strength * (1 - static_cast<float>(k) / static_cast<float>(out.size())) : strength;
        out[k] = {std::cos(angle * kDeg2Rad) * s, std::sin(angle * kDeg2Rad) * s, 0};
    }
}

Vec3 shakeOffsetAt(std::span<const Vec3> offsets, float u) {
    if (!(u > 0) || u >= 1 || offsets.empty()) return {};
    // Three offsets make four legs; u = 0.625 gives x = 2.5, halfway from offsets[1] to
    // offsets[2].
    const size_t legs = offsets.size() + 1;
    float x = u * static_cast<float>(legs);
    size_t leg = std::min(static_cast<size_t>(x), legs - 1);
    Vec3 from = leg == 0 ? Vec3{} : offsets[leg - 1];
    Vec3 to = leg == offsets.size() ? Vec3{} : offsets[leg];
    return lerp(from, to, x - static_cast<float>(leg));
}

}  // namespace sf
