#pragma once
// The shapes of punches and shakes, as functions of normalized time: both start and end at rest.
#include <random>
#include <span>
#include <vector>

#include "platform/math/math.h"

namespace sf {

// Vibrato in these shapes means swings per second of the tween's duration; there is at least one.
int oscillationSwings(float duration, int vibrato);

// Displacement along the punch direction, in units of the punch: swing k of n reaches
// 1 - k/n at its middle; odd swings go the other way, scaled by elasticity in [0, 1].
float punchCurve(float u, int swings, float elasticity);

// Fills `out` with `swings` random offsets in the xy plane. Each offset turns away from the
// previous one by 180 degrees plus a uniform angle in [-randomness, randomness]; with fadeOut the
// strength falls linearly over the swings. Draws only from `rng`, so a seeded game repeats.
void makeShakeOffsets(std::vector<Vec3>& out, int swings, float strength, float randomness, bool fadeOut,
                      std::mt19937& rng);

// Piecewise linear walk from rest through the offsets and back to rest, equal time per leg.
Vec3 shakeOffsetAt(std::span<const Vec3> offsets, float u);

}  // namespace sf
