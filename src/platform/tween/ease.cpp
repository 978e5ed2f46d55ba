#include "platform/tween/ease.h"

#include <cmath>

#include "platform/math/math.h"

namespace sf {
namespace {

constexpr float kBackOvershoot = 1.70158f;

float bounceOut(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Exponential growth rescaled so that the end points are exact (the textbook 2^(10t - 10)
// misses 0 by 1/1024 and jumps there).
float expoIn(float t) { return (std::exp2(10 * t) - 1) / 1023.0f; }

// Decaying oscillation (period 0.3) whose envelope is rescaled to reach exactly 0 at t = 1, so
// the curve ends on 1 without a jump.
float elasticOut(float t) {
    constexpr float kTail = 1.0f / 1024.0f;
    float envelope = (std::exp2(-10 * t) - kTail) / (1 - kTail);
    return 1 + envelope * std::sin((10 * t - 0.75f) * (2 * kPi / 3));
}

// Same order as the enumeration, which lists In, Out, InOut per family.
enum class Family { Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Back, Elastic, Bounce };
enum class Variant { In, Out, InOut };

float in(Family family, float t) {
    switch (family) {
        case Family::Sine: return 1 - std::cos(t * kPi / 2);
        case Family::Quad: return t * t;
        case Family::Cubic: return t * t * t;
        case Family::Quart: return t * t * t * t;
        case Family::Quint: return t * t * t * t * t;
        case Family::Expo: return expoIn(t);
        case Family::Circ: return 1 - std::sqrt(1 - t * t);
        case Family::Back: return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
        case Family::Elastic: return 1 - elasticOut(1 - t);
        case Family::Bounce: break;
    }
    return 1 - bounceOut(1 - t);
}

float variant(Family family, Variant v, float t) {
    switch (v) {
        case Variant::In: return in(family, t);
        case Variant::Out: return 1 - in(family, 1 - t);
        default: return t < 0.5f ? in(family, 2 * t) / 2 : 1 - in(family, 2 - 2 * t) / 2;
    }
}

}  // namespace

float ease(Ease e, float t) {
    if (!(t > 0)) return 0;  // also catches NaN
    if (t >= 1) return 1;
    if (e == Ease::Linear) return t;
    int i = static_cast<int>(e) - 1;
    return variant(static_cast<Family>(i / 3), static_cast<Variant>(i % 3), t);
}

}  // namespace sf
