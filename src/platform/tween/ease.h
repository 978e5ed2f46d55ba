#pragma once
// Easing curves: pure functions of normalized time t in [0, 1] with f(0) = 0 and f(1) = 1.
// Each family is defined once as its In curve; Out(t) = 1 - In(1 - t) and InOut joins the two
// halves, so the three variants of a family always agree with each other.
#include <cstdint>

namespace sf {

enum class Ease : uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,        // overshoot 1.70158 (about 10 %)
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// Tweens that name no ease use OutQuad: quick start, gentle arrival.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// t outside [0, 1] is clamped. Back and elastic curves leave [0, 1] in between.
float ease(Ease e, float t);

}  // namespace sf
