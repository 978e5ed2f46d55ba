/*
 * Turns elapsed time into a loop fraction each frame, then places and turns the entity from that
 * fraction around the centre stored at start.
 */
#include "game/flow/formation_loop.h"

#include <cmath>
#include <numbers>

#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace sf::game {

namespace {
constexpr float kTau = 2 * std::numbers::pi_v<float>;
}

void FormationLoop::describe(ClassBuilder<FormationLoop>& c) {
    c.field("period", &FormationLoop::period).field("size", &FormationLoop::size).field("phase", &FormationLoop::phase);
}

Vec2 FormationLoop::offsetAt(float u, Vec2 size) {
    const float a = kTau * u;
    // Height swings twice per sideways swing, which draws the eight. At u = 0.125 and size (2,
    // 0.8) the offset is about (1.41, 0.8).
    return {size.x * std::sin(a), size.y * std::sin(2 * a)};
}

float FormationLoop::headingAt(float u, Vec2 size) {
    const float a = kTau * u;
    // The derivative of offsetAt without its common factor kTau, which atan2 does not need.
    const float vx = size.x * std::cos(a), vy = 2 * size.y * std::cos(2 * a);
    return std::atan2(vy, vx) * 180 / std::numbers::pi_v<float> - 90;  // the art flies nose up
}

void FormationLoop::onStart() {
    // Must be read before update moves the entity.
    centre_ = entity().position();
    update();
}

void FormationLoop::update() {
    if (period <= 0) return;
    t_ += float(world().time().deltaTime);
    const float u = std::fmod(t_ / period + phase, 1.0f);
    const Vec2 o = offsetAt(u, size);
    entity().setPosition({centre_.x + o.x, centre_.y + o.y, centre_.z});
    entity().setLocalEulerAngles({0, 0, headingAt(u, size)});
}

}  // namespace sf::game
