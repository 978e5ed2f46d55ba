/*
 * Keeps a packed list of running shakes, oldest first, and turns them into one camera offset per
 * update. shakeOnce appends a shake with six random seeds, one for each position and rotation
 * axis. update then moves its fade and its noise position on by dt, samples the six channels and
 * adds them up, weighted by influence, magnitude and fade. Finished shakes drop out in the same
 * pass.
 */
#include "platform/camera/camera_shake.h"

#include <algorithm>
#include <cmath>

namespace sf {
namespace {

constexpr float kCellsPerRoughness = 10;

uint32_t hash(uint32_t x) {
    x ^= x >> 16; x *= 0x7feb352du;
    x ^= x >> 15; x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// 1D gradient noise in about [-1, 1]: smooth, with a random slope at every whole x. Each seed
// also shifts x by its own fraction, so the channels do not all pass 0 together.
float noise(uint32_t seed, float x) {
    // The top 24 bits of the seed fit a float exactly, so the shift lies in [0, 1).
    x += static_cast<float>(seed >> 8) * (1.0f / 16777216.0f);
    const float cell = std::floor(x);
    const float f = x - cell;
    const auto i = static_cast<uint32_t>(static_cast<int32_t>(cell));
    auto slope = [seed](uint32_t n) { return static_cast<float>(hash(n * 0x9e3779b9u ^ seed)) / 2147483648.0f - 1.0f; };
    const float a = slope(i) * f, b = slope(i + 1) * (f - 1);
    const float s = f * f * (3 - 2 * f);
    // With slopes 1 and -1 at f = 0.5, a and b are both 0.5, so the doubled blend peaks at 1.
    return 2 * (a + (b - a) * s);
}

}  // namespace

CameraShake::CameraShake(Vec3 positionInfluence, Vec3 rotationInfluence)
    : positionInfluence_(positionInfluence), rotationInfluence_(rotationInfluence) {}

void CameraShake::shakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime, std::mt19937& rng) {
    if (count_ == kMaxShakes) {
        std::move(shakes_.begin() + 1, shakes_.end(), shakes_.begin());
        --count_;
    }
    Shake& s = shakes_[count_++];
    // Slots are reused, so an earlier shake's tick must not carry over.
    s = Shake{};
    s.magnitude = magnitude;
    s.roughness = std::max(roughness, 0.0f);
    s.fadeIn = std::max(fadeInTime, 0.0f);
    s.fadeOut = std::max(fadeOutTime, 0.0f);
    s.fadingIn = s.fadeIn > 0;
    s.fade = s.fadingIn ? 0.0f : 1.0f;
    for (uint32_t& seed : s.seeds) seed = static_cast<uint32_t>(rng());
}

CameraShake::Offset CameraShake::update(float dt) {
    Offset sum;
    int kept = 0;
    for (int k = 0; k < count_; ++k) {
        Shake s = shakes_[k];
        if (s.fadingIn) {
            // fadingIn is set only when fadeIn > 0, so this cannot divide by zero. With fadeIn 0.1
            // and dt 0.05, fade goes 0.5, then 1, and falls from the next update on.
            s.fade += dt / s.fadeIn;
            if (s.fade >= 1) { s.fade = 1; s.fadingIn = false; }
        } else {
            s.fade = s.fadeOut > 0 ? s.fade - dt / s.fadeOut : 0.0f;
        }
        if (s.fade <= 0 && !s.fadingIn) continue;  // faded out
        s.tick += dt * s.roughness * kCellsPerRoughness;
        const float amount = s.magnitude * s.fade;
        const Vec3 p{noise(s.seeds[0], s.tick), noise(s.seeds[1], s.tick), noise(s.seeds[2], s.tick)};
        const Vec3 r{noise(s.seeds[3], s.tick), noise(s.seeds[4], s.tick), noise(s.seeds[5], s.tick)};
        sum.position += mul(p, positionInfluence_) * amount;
        sum.rotation += mul(r, rotationInfluence_) * amount;
        // kept never passes k, so no unread shake is overwritten and the order by age, which
        // shakeOnce relies on, holds.
        shakes_[kept++] = s;
    }
    count_ = kept;
    return sum;
}

}  // namespace sf
