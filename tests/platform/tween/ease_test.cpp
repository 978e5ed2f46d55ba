/*
 * Checks the easing curves in two ways: loops over the whole enum test what every curve must keep,
 * and a table pins single values. The loops cast integers to Ease, so they lean on the order of
 * the enumerators. Single tests then cover overshoot, times outside 0 to 1 and the default curve.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sf {
namespace {

// InOutBounce has to stay the last enumerator: a curve added after it would be left out of the
// loops.
constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = static_cast<Ease>(i);
        EXPECT_EQ(ease(e, 0), 0.0f) << i;
        EXPECT_EQ(ease(e, 1), 1.0f) << i;
        // No jump onto the end points: the curve is already there just inside them.
        EXPECT_NEAR(ease(e, 1e-6f), 0.0f, 5e-3f) << i;
        EXPECT_NEAR(ease(e, 1 - 1e-6f), 1.0f, 5e-3f) << i;
    }
}

TEST(Ease, KnownMidValues) {
    struct Case { Ease e; float t, expected; };
    // The values follow from the formulas. InExpo at 0.5 is (2^5 - 1) / (2^10 - 1) = 31 / 1023, a
    // form that is exactly 0 at t = 0. InBack at 0.5 is 2.70158 * 0.125 - 1.70158 * 0.25 =
    // -0.0876975.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutCubic, 0.5f, 0.5f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::InExpo, 0.5f, 31.0f / 1023.0f},
        {Ease::OutCirc, 0.5f, 0.8660254f},
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 1 / 2.75f, 1.0f},  // first touch-down
        {Ease::InBounce, 0.5f, 0.234375f},
    };
    for (const Case& c : cases) EXPECT_NEAR(ease(c.e, c.t), c.expected, 1e-5f) << static_cast<int>(c.e) << " at " << c.t;
}

TEST(Ease, OutMirrorsInAndInOutIsPointSymmetric) {
    // Index 0 is Linear; from 1 on the enum must run in groups of three, In, Out and InOut, or the
    // casts below pair the wrong curves.
    for (int i = 1; i < kEaseCount; i += 3) {
        const Ease in = static_cast<Ease>(i), out = static_cast<Ease>(i + 1), inOut = static_cast<Ease>(i + 2);
        for (float t = 0.05f; t < 1; t += 0.1f) {
            EXPECT_NEAR(ease(out, t), 1 - ease(in, 1 - t), 1e-5f) << i << " at " << t;
            EXPECT_NEAR(ease(inOut, 1 - t), 1 - ease(inOut, t), 1e-5f) << i << " at " << t;
        }
    }
}

TEST(Ease, CurvesAreContinuous) {
    // Catches a wrong constant between the pieces of bounce, or a snap onto the end value. The
    // bound allows the steepest true slope, circ's vertical tangent at its end.
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = static_cast<Ease>(i);
        float prev = ease(e, 0);
        for (int k = 1; k <= 10000; ++k) {
            float v = ease(e, k / 10000.0f);
            // With steps of 0.0001 the last step of InCirc is sqrt(1 - 0.9999^2), about 0.0141, so
            // 0.02 lets it pass.
            ASSERT_LT(std::fabs(v - prev), 0.02f) << i << " at " << k / 10000.0f;
            prev = v;
        }
    }
}

TEST(Ease, BackAndElasticOvershootOthersStayInRange) {
    float backMin = 1, elasticMax = 0;
    for (float t = 0; t <= 1; t += 0.001f) {
        backMin = std::min(backMin, ease(Ease::InBack, t));
        elasticMax = std::max(elasticMax, ease(Ease::OutElastic, t));
        for (Ease e : {Ease::OutQuad, Ease::InOutSine, Ease::OutBounce, Ease::InOutExpo}) {
            EXPECT_GE(ease(e, t), 0.0f);
            EXPECT_LE(ease(e, t), 1.0f);
        }
    }
    EXPECT_NEAR(backMin, -0.1f, 0.001f);  // the 1.70158 overshoot is 10 %
    EXPECT_GT(elasticMax, 1.2f);
}

TEST(Ease, TimeOutsideTheUnitIntervalIsClamped) {
    EXPECT_EQ(ease(Ease::OutBack, -2), 0.0f);
    EXPECT_EQ(ease(Ease::InElastic, 3), 1.0f);
    // NaN fails every ordered comparison, so a plain clamp could let it through; it has to come
    // out as the start value.
    EXPECT_EQ(ease(Ease::OutQuad, std::nanf("")), 0.0f);
}

TEST(Ease, DefaultIsOutQuad) { EXPECT_EQ(kDefaultEase, Ease::OutQuad); }

}  // namespace
}  // namespace sf
