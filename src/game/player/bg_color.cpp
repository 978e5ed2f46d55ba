/*
 * Computes a brightness from game time each frame, gamma-encodes it and writes it to all four
 * channels of the backdrop's tint, alpha included.
 */
#include "game/player/bg_color.h"

#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/render/backdrop.h"

namespace sf::game {

void BgColor::describe(ClassBuilder<BgColor>& c) { c.field("_renderer", &BgColor::_renderer); }

float linearToGammaSpace(float linear) {
    if (linear <= 0) return 0;
    if (linear <= 0.0031308f) return 12.92f * linear;
    return 1.055f * std::pow(linear, 1 / 2.4f) - 0.055f;
}

void BgColor::onStart() { _renderer = getComponent<Backdrop>(); }

void BgColor::update() {
    if (!_renderer) return;
    // At 0.1 s this gives 0.15 - 0.05 = 0.1, and at 0.25 s it is back down to 0.05.
    double p = 0.15 - std::fabs(std::fmod(world().time().time, 0.3) - 0.15);
    float g = linearToGammaSpace(float(p));
    _renderer->setMaterialColor("_TintColor", {g, g, g, g});
}

}  // namespace sf::game
