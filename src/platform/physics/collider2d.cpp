/*
 * Keeps one shape in the trigger world in step with its entity. Enabling attaches it to a body the
 * first time and switches it back on later, disabling only switches it off, and destruction
 * removes it. refreshShape() recomputes size, offset and angle from the current transforms.
 * Without a PhysicsSystem in the world these steps do nothing.
 */
#include "platform/physics/collider2d.h"

#include <cmath>

#include "platform/core/entity.h"
#include "platform/core/fields.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/physics_system.h"

namespace sf {

void BoxCollider2D::describe(ClassBuilder<BoxCollider2D>& c) {
    c.field("size", &BoxCollider2D::size).field("offset", &BoxCollider2D::offset).field("isTrigger", &BoxCollider2D::isTrigger);
}

void CircleCollider2D::describe(ClassBuilder<CircleCollider2D>& c) {
    c.field("radius", &CircleCollider2D::radius).field("offset", &CircleCollider2D::offset)
        .field("isTrigger", &CircleCollider2D::isTrigger);
}

Rigidbody2D* Collider2D::attachedBody() const {
    for (const Entity* e = &entity(); e; e = e->parent())
        if (auto* rb = e->getComponent<Rigidbody2D>()) return rb;
    return nullptr;
}

void Collider2D::attach() {
    auto* ps = PhysicsSystem::of(world());
    if (!ps) return;
    Rigidbody2D* rb = attachedBody();
    if (rb && !rb->body_) rb = nullptr;  // its body is not made yet (inactive): stand alone for now
    bodyRef_ = rb;
    // Also true without a Rigidbody2D, as the body made below sits on this entity.
    bodyOnOwnEntity_ = !rb || &rb->entity() == &entity();
    if (rb) {
        body_ = rb->body_;
    } else {
        Vec3 p = entity().position();
        // This body belongs to the collider and detach() destroys it; a Rigidbody2D's body is only
        // borrowed.
        ownBody_ = ps->triggers().createBody(BodyType::Kinematic, p.xy(), entity().rotation().eulerZ(), Ref<Entity>(entity()).packed());
        body_ = ownBody_;
    }
    // The shape is created below with unscaled values, so the cache must be empty for the final
    // refreshShape() to send the scaled ones.
    sent_.reset();
    uint64_t me = Ref<Collider2D>(this).packed();
    id_ = isCircle() ? ps->triggers().addCircle(body_, circleRadius(), offset, isTrigger, me)
                     : ps->triggers().addBox(body_, boxSize(), offset, 0, isTrigger, me);
    heard_ = listenedTo();
    ps->triggers().setHeard(id_, heard_);
    ps->add(this);
    refreshShape(*ps);
}

// Reads bodyRef_, so attach() has to set that first.
bool Collider2D::listenedTo() const {
    if (entity().hearsContacts()) return true;
    const Rigidbody2D* rb = bodyRef_.get();
    return rb && rb->entity().hearsContacts();
}

void Collider2D::detach() {
    auto* ps = PhysicsSystem::of(world());
    if (!ps) return;
    ps->remove(this);
    ps->triggers().destroyCollider(id_);
    if (ownBody_) ps->triggers().destroyBody(ownBody_);
    id_ = {};
    ownBody_ = body_ = {};
}

void Collider2D::refreshShape(PhysicsSystem& ps) {
    if (!id_) return;
    Entity& me = entity();
    Vec3 s = me.lossyScale();
    // A body above it that has gone leaves the shape in its own frame too.
    const Entity& owner = bodyOnOwnEntity_ || !bodyRef_ ? me : bodyRef_->entity();
    // On its body's own entity the shape is fixed in the body's frame: only scale moves it.
    // Worked out through world space it would wobble by rounding as the body moves, and the
    // trigger world would see a changed shape every step.
    bool onOwner = &owner == &me;
    // A circle puts its radius in x and leaves y at 0, so one comparison serves both shapes.
    const Vec2 size = isCircle() ? Vec2{circleRadius(), 0} : boxSize();
    if (onOwner && sent_ && sent_->scale == s && sent_->offset == offset && sent_->size == size) return;
    // On the body's own entity an offset of (1, 0) at scale (2, 1) becomes (2, 0). On a child, the
    // world position is taken relative to the body and turned back by its rotation.
    Vec2 rel = onOwner ? mul(s, Vec3(offset)).xy()
                       : owner.rotation().inverse().rotate(me.transformPoint(Vec3(offset)) - owner.position()).xy();
    bool taken;
    if (isCircle()) {
        // A circle stays round by taking the larger axis: radius 0.5 at scale (2, -3) gives 1.5.
        float r = size.x * std::max(std::fabs(s.x), std::fabs(s.y));
        taken = ps.triggers().setCircle(id_, r, rel);
    } else {
        Vec2 sz{size.x * std::fabs(s.x), size.y * std::fabs(s.y)};
        taken = ps.triggers().setBox(id_, sz, rel, onOwner ? 0.0f : me.rotation().eulerZ() - owner.rotation().eulerZ());
    }
    // Remembered only if the trigger world took the shape; otherwise the next refresh sends it
    // again.
    if (onOwner && taken) sent_ = Sent{s, offset, size};
    else sent_.reset();
}

void Collider2D::onEnable() {
    auto* ps = PhysicsSystem::of(world());
    if (!ps) return;
    // Covers the first enabling and an id the trigger world no longer knows.
    if (!id_ || !ps->triggers().valid(id_)) {
        id_ = {};
        attach();
    } else {
        ps->triggers().setEnabled(id_, true);
    }
}

void Collider2D::onDisable() {
    auto* ps = PhysicsSystem::of(world());
    if (ps && id_) ps->triggers().setEnabled(id_, false);  // ends its contacts (exit events)
}

void Collider2D::onDestroy() { detach(); }

Aabb2 Collider2D::bounds() const {
    auto* ps = PhysicsSystem::of(world());
    if (ps && id_)
        if (auto b = ps->triggers().bounds(id_)) return *b;
    // Without a shape the result is a box of zero size at the entity's position.
    Vec3 p = entity().position();
    return {p.xy(), p.xy()};
}

void Collider2D::setTrigger(bool on) {
    // The field is what a later attach() reads; a shape that already exists has to be told
    // separately, since refreshShape() does not send it.
    isTrigger = on;
    if (auto* ps = PhysicsSystem::of(world()); ps && id_) ps->triggers().setTrigger(id_, on);
}

}  // namespace sf
