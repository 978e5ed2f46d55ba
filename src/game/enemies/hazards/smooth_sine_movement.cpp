/*
 * onStart stores the entity's pose and raises dirty; the next update puts that pose back and takes
 * the current clock as the waves' zero. Each update then works out every wave in list order and
 * hands its value to apply, which writes it to one axis. An absolute wave sets its axis from the
 * stored pose, so it overwrites what earlier entries did to that axis, while other waves add to
 * the current pose.
 */
#include "game/enemies/hazards/smooth_sine_movement.h"

#include <cmath>
#include <numbers>

#include "platform/core/entity.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace sf::game {

namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

}  // namespace

void SmoothSineMovement::describe(ClassBuilder<SmoothSineMovement>& c) {
    c.field("movements", &SmoothSineMovement::movements).field("dirty", &SmoothSineMovement::dirty);
}

void SmoothSineMovement::onStart() {
    const Entity& e = entity();
    const Vec3 p = e.position(), r = e.eulerAngles(), s = e.localScale();
    posX = p.x, posY = p.y, posZ = p.z;
    rotX = r.x, rotY = r.y, rotZ = r.z;
    scaleX = s.x, scaleY = s.y, scaleZ = s.z;
    dirty = true;
}

float SmoothSineMovement::sinSpeed(float t, float amplitude, float frequency, float x) const {
    const float k = kTwoPi / frequency;
    return k * amplitude * std::sin(k * (t + x));
}

void SmoothSineMovement::update() {
    const float t = float(world().time().time);
    if (dirty) {
        Entity& e = entity();
        e.setPosition({posX, posY, posZ});
        e.setEulerAngles({rotX, rotY, rotZ});
        e.setLocalScale({scaleX, scaleY, scaleZ});
        // Restoring the pose and resetting the clock go together: a wave with no phase offset then
        // restarts at sin(0) = 0, without a jump.
        bias = t;
        dirty = false;
    }
    for (const SineMovement& m : movements) {
        // The frequency is a period and must not be 0, or k would be infinite.
        const float k = kTwoPi / m.frequency;
        // The peak is amplitude times k, not the amplitude itself. With amplitude 0.5 and a period
        // of 2, k is about 3.14 and the peak about 1.57, reached half a second after the start.
        float v = m.amplitude * k * std::sin(k * (t - bias + m.x));
        // The magnitude is taken before the clamp, so for such a wave a min of 0 or less has no
        // effect.
        if (m.infinite) v = std::abs(v);
        if (v < m.min) v = m.min;
        apply(m, v);
    }
}

void SmoothSineMovement::apply(const SineMovement& m, float v) {
    using A = SineMovement::Axis;
    Entity& e = entity();
    if (m.axis == A::NONE) return;
    // Relies on the enum listing x, y and z in turn for each kind: ROTATION_Y is 5, and (5 - 1) %
    // 3 = 1 selects y. NONE has to be ruled out first, since it would give -1.
    const int axis = (int(m.axis) - 1) % 3;  // x, y or z
    const bool position = m.axis <= A::POSITION_Z, rotation = !position && m.axis <= A::ROTATION_Z;
    // The pose is read back and one component replaced, so absolute waves on different axes can
    // work together.
    if (m.absolute) {
        if (position) {
            Vec3 p = e.position();
            (axis == 0 ? p.x : axis == 1 ? p.y : p.z) = (axis == 0 ? posX : axis == 1 ? posY : posZ) + v;
            e.setPosition(p);
        } else if (rotation) {
            Vec3 r = e.eulerAngles();
            (axis == 0 ? r.x : axis == 1 ? r.y : r.z) = (axis == 0 ? rotX : axis == 1 ? rotY : rotZ) + v;
            e.setEulerAngles(r);
        } else {
            Vec3 s = e.localScale();
            (axis == 0 ? s.x : axis == 1 ? s.y : s.z) = (axis == 0 ? scaleX : axis == 1 ? scaleY : scaleZ) + v;
            e.setLocalScale(s);
        }
        return;
    }
    // These steps build on the current pose and so add up from frame to frame. Position steps
    // follow the entity's own right, up or forward direction.
    if (position) {
        const Vec3 dir = axis == 0 ? e.right() : axis == 1 ? e.up() : e.forward();
        e.translate(dir * v);
    } else if (rotation) {
        Vec3 turn{};
        (axis == 0 ? turn.x : axis == 1 ? turn.y : turn.z) = v;
        e.setLocalRotation(e.localRotation() * Quat::euler(turn));
    } else {
        Vec3 s = e.localScale();
        (axis == 0 ? s.x : axis == 1 ? s.y : s.z) += v;
        e.setLocalScale(s);
    }
}

}  // namespace sf::game
