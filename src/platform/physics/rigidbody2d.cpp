/*
 * Connects an entity to a body in the trigger world. onCreate makes the body from the entity's
 * position and angle, the setters forward to it through its handle, and onDestroy gives it up.
 * Without a physics system the calls only update the component's own fields.
 */
#include "platform/physics/rigidbody2d.h"

#include "platform/core/entity.h"
#include "platform/core/fields.h"
#include "platform/physics/physics_system.h"

namespace sf {

void Rigidbody2D::describe(ClassBuilder<Rigidbody2D>& c) { c.field("bodyType", &Rigidbody2D::bodyType); }

void Rigidbody2D::onCreate() {
    auto* ps = PhysicsSystem::of(world());
    if (!ps) return;
    ps->add(this);
    Vec3 p = entity().position();
    // The packed entity reference lets contact delivery find this entity from the body's user
    // data.
    body_ = ps->triggers().createBody(bodyType, p.xy(), entity().rotation().eulerZ(), Ref<Entity>(entity()).packed());
}

void Rigidbody2D::onEnable() {}
void Rigidbody2D::onDisable() {}

void Rigidbody2D::onDestroy() {
    auto* ps = PhysicsSystem::of(world());
    if (!ps) return;
    // Unlisted before the body goes, so the system's loops never meet it without one.
    ps->remove(this);
    ps->triggers().destroyBody(body_);
    body_ = {};
}

Vec2 Rigidbody2D::velocity() const { return velocity_; }

void Rigidbody2D::setVelocity(Vec2 v) {
    velocity_ = v;
    if (auto* ps = PhysicsSystem::of(world())) ps->triggers().setVelocity(body_, v);
}

void Rigidbody2D::movePosition(Vec2 p) {
    if (auto* ps = PhysicsSystem::of(world())) ps->triggers().moveTo(body_, p, entity().rotation().eulerZ());
}

Vec2 Rigidbody2D::position() const {
    if (auto* ps = PhysicsSystem::of(world()))
        if (auto p = ps->triggers().bodyPosition(body_)) return *p;
    // The entity's own position stands in when no body answers.
    return entity().position().xy();
}

void Rigidbody2D::setBodyType(BodyType t) {
    bodyType = t;
    if (auto* ps = PhysicsSystem::of(world())) ps->triggers().setBodyType(body_, t);
}

}  // namespace sf
