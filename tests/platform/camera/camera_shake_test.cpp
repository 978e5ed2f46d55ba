/*
 * Steps a CameraShake through fixed time steps and checks the offset that each update returns. The
 * run helper keeps the offsets in order, so an index stands for elapsed time, and size turns an
 * offset into one number for comparing strength. Generators get fixed seeds, so the random
 * sequence behind a shake repeats from run to run.
 */
#include "platform/camera/camera_shake.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace sf {
namespace {

std::vector<CameraShake::Offset> run(CameraShake& shake, int frames, float dt = 1 / 60.0f) {
    std::vector<CameraShake::Offset> out;
    for (int i = 0; i < frames; ++i) out.push_back(shake.update(dt));
    return out;
}

// The sum of two lengths is zero only when both position and rotation are zero, which the exact
// comparisons with 0 rely on.
float size(const CameraShake::Offset& o) { return o.position.length() + o.rotation.length(); }

TEST(CameraShake, NoShakeNoOffset) {
    CameraShake shake;
    for (const auto& o : run(shake, 10)) EXPECT_EQ(size(o), 0);
}

TEST(CameraShake, FadesInThenOutAndEnds) {
    CameraShake shake;
    std::mt19937 rng(3);
    shake.shakeOnce(5, 2, 0.25f, 0.25f, rng);
    const auto offsets = run(shake, 60);  // 1 s: the shake lasts 0.5 s
    float early = 0, peak = 0;
    // Three steps of 1/60 s reach 0.05 s, a fifth of the 0.25 s fade-in.
    for (int i = 0; i < 3; ++i) early = std::max(early, size(offsets[i]));
    for (int i = 10; i < 25; ++i) peak = std::max(peak, size(offsets[i]));
    EXPECT_LT(early, peak * 0.5f);  // still fading in
    EXPECT_GT(peak, 0.1f);
    // Thirty steps make up the 0.5 s, so starting at index 31 leaves room for rounding in the
    // summed time.
    for (int i = 31; i < 60; ++i) EXPECT_EQ(size(offsets[i]), 0) << i;
    EXPECT_EQ(shake.activeCount(), 0);
}

TEST(CameraShake, StaysWithinMagnitudeTimesInfluence) {
    // Magnitude 9 times influence 0.15 limits x and y to 1.35, plus 1% tolerance; an axis with
    // zero influence must stay exactly 0.
    CameraShake shake({0.15f, 0.15f, 0}, {0, 0, 1});
    std::mt19937 rng(11);
    shake.shakeOnce(9, 3, 0, 2, rng);
    for (const auto& o : run(shake, 120)) {
        EXPECT_LE(std::fabs(o.position.x), 9 * 0.15f * 1.01f);
        EXPECT_LE(std::fabs(o.position.y), 9 * 0.15f * 1.01f);
        EXPECT_EQ(o.position.z, 0);
        EXPECT_LE(std::fabs(o.rotation.z), 9 * 1.01f);
        EXPECT_EQ(o.rotation.x, 0);
    }
}

TEST(CameraShake, SameSeedSameShakeAndShakesSum) {
    auto single = [](uint32_t seed) {
        CameraShake s;
        std::mt19937 rng(seed);
        s.shakeOnce(6, 3, 0.1f, 0.3f, rng);
        return run(s, 30);
    };
    const auto a = single(5), b = single(5), c = single(6);
    CameraShake both;
    // Each shake draws from its own generator, so it matches the one made alone with that seed.
    std::mt19937 r5(5), r6(6);
    both.shakeOnce(6, 3, 0.1f, 0.3f, r5);
    both.shakeOnce(6, 3, 0.1f, 0.3f, r6);
    const auto sum = run(both, 30);
    bool differs = false;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        differs |= !(a[i].position == c[i].position);
        const Vec3 expected = a[i].position + c[i].position;
        EXPECT_NEAR(sum[i].position.x, expected.x, 1e-5f);
        EXPECT_NEAR(sum[i].rotation.z, a[i].rotation.z + c[i].rotation.z, 1e-4f);
    }
    EXPECT_TRUE(differs);
}

TEST(CameraShake, MovesSmoothlyNotInJumps) {
    // Sampled twice as often, each extra sample lies close to the middle of its neighbours: a
    // smooth curve, where independent random offsets per frame would not.
    auto sampled = [](float dt, int frames) {
        CameraShake shake;
        std::mt19937 rng(1);
        shake.shakeOnce(5, 2, 0, 1, rng);
        return run(shake, frames, dt);
    };
    const auto coarse = sampled(1 / 240.0f, 100), fine = sampled(1 / 480.0f, 200);
    float largestStep = 0;
    for (size_t i = 0; i + 1 < coarse.size(); ++i) {
        const Vec3 middle = (coarse[i].position + coarse[i + 1].position) * 0.5f;
        // coarse[i] is at (i+1)/240 s and fine[j] at (j+1)/480 s, so the midpoint (2i+3)/480 is j
        // = 2i+2.
        EXPECT_LT(distance(fine[2 * i + 2].position, middle), 0.01f) << i;
        largestStep = std::max(largestStep, distance(coarse[i].position, coarse[i + 1].position));
    }
    EXPECT_GT(largestStep, 0.05f);  // it does move
}

TEST(CameraShake, AFullSetReplacesTheOldestShake) {
    CameraShake shake;
    std::mt19937 rng(2);
    // The 10 s fade-out keeps shakes from expiring during the test, so only replacement can hold
    // the count at the limit.
    for (int i = 0; i < CameraShake::kMaxShakes + 3; ++i) shake.shakeOnce(1, 1, 0, 10, rng);
    EXPECT_EQ(shake.activeCount(), CameraShake::kMaxShakes);
    shake.update(0.1f);
    EXPECT_EQ(shake.activeCount(), CameraShake::kMaxShakes);
}

}  // namespace
}  // namespace sf
