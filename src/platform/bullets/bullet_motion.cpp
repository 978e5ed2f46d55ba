/*
 * Moves a bullet along its direction, updating its speed every frame, and gives the entity back to
 * the pool once its age reaches the lifetime. launch overwrites all the flight settings, so
 * nothing carries over from an earlier flight.
 */
#include "platform/bullets/bullet_motion.h"

#include "platform/core/entity.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/pool/pool.h"

namespace sf {

void BulletMotion::describe(ClassBuilder<BulletMotion>& c) {
    c.field("direction", &BulletMotion::direction)
        .field("speed", &BulletMotion::speed)
        .field("acceleration", &BulletMotion::acceleration)
        .field("maxSpeed", &BulletMotion::maxSpeed, {0, 1e6})
        .field("lifetime", &BulletMotion::lifetime, {0, 3600});
}

void BulletMotion::launch(Vec2 dir, float launchSpeed, float accel, float cap, float life) {
    direction = dir;
    speed = launchSpeed;
    acceleration = accel;
    maxSpeed = cap;
    lifetime = life;
    age_ = 0;
    launchFrame_ = world().time().frameCount;
}

void BulletMotion::update() {
    // Without this, an update that runs after launch in the same frame would already move the
    // bullet.
    if (world().time().frameCount == launchFrame_) return;
    const float dt = float(world().time().deltaTime);
    age_ += dt;
    if (lifetime > 0 && age_ >= lifetime) {
        ObjectPool::remove(&entity());
        return;
    }
    // Speed changes before the move: 4 with acceleration 2 and dt 0.5 becomes 5, moving the bullet
    // 2.5 units.
    speed += acceleration * dt;
    if (maxSpeed > 0 && speed > maxSpeed) speed = maxSpeed;
    if (speed < 0) speed = 0;  // slowing bullets stop and hang rather than fly back
    entity().translate(Vec3(direction * (speed * dt)));
}

}  // namespace sf
