#pragma once
// One-shot camera shakes, added on top of the camera's own position and rotation. Each shake
// follows smooth noise on every axis, fades in, then straight away fades out; running shakes sum.
#include <array>
#include <cstdint>
#include <random>

#include "platform/math/math.h"

namespace sf {

class CameraShake {
public:
    struct Offset {
        Vec3 position;
        Vec3 rotation;  // Euler degrees
    };

    static constexpr int kMaxShakes = 16;  // a further shake replaces the oldest
    // How far a shake of magnitude 1 moves (units) and turns (degrees) the camera at most; the
    // defaults keep a magnitude-5 hit within 0.75 units and 5 degrees of roll.
    explicit CameraShake(Vec3 positionInfluence = {0.15f, 0.15f, 0}, Vec3 rotationInfluence = {0, 0, 1});

    // roughness is the pace of the noise: 10 x roughness noise cells per second. The noise seeds
    // are drawn from rng, so a seeded game repeats its shakes.
    void shakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime, std::mt19937& rng);
    Offset update(float dt);  // advances every shake and returns the summed offset
    int activeCount() const { return count_; }

private:
    struct Shake {
        float magnitude = 0, roughness = 0, fadeIn = 0, fadeOut = 0;
        float tick = 0, fade = 0;
        bool fadingIn = true;
        std::array<uint32_t, 6> seeds{};
    };
    Vec3 positionInfluence_, rotationInfluence_;
    std::array<Shake, kMaxShakes> shakes_;
    int count_ = 0;
};

}  // namespace sf
