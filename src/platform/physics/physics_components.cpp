/*
 * Ties entities to the trigger world. Rigidbody2D and Collider2D own handles to bodies and
 * colliders there and register themselves with PhysicsSystem. On each fixed step the system copies
 * entity transforms and shapes into the world, steps it, copies body positions back to the
 * entities and then calls the enter and exit callbacks. Packed references stored as user data lead
 * from an event back to its collider and entities.
 */
#include "platform/physics/physics_components.h"

#include <algorithm>
#include <cmath>

#include "platform/core/entity.h"
#include "platform/core/fields.h"

namespace sf {

void Rigidbody2D::describe(ClassBuilder<Rigidbody2D>& c) { c.field("bodyType", &Rigidbody2D::bodyType); }

void BoxCollider2D::describe(ClassBuilder<BoxCollider2D>& c) {
    c.field("size", &BoxCollider2D::size).field("offset", &BoxCollider2D::offset).field("isTrigger", &BoxCollider2D::isTrigger);
}

void CircleCollider2D::describe(ClassBuilder<CircleCollider2D>& c) {
    c.field("radius", &CircleCollider2D::radius).field("offset", &CircleCollider2D::offset)
        .field("isTrigger", &CircleCollider2D::isTrigger);
}

// refreshShape passes differences of this angle to setBox, which takes degrees.
static float angleZ(const Entity& e) { return e.rotation().eulerZ(); }

// --- Rigidbody2D ---------------------------------------------------------------------------

void Rigidbody2D::onCreate() {
    auto* ps = PhysicsSystem::of(world());
    // Without a physics system the body handle stays "none", and the component does nothing
    // further here.
    if (!ps) return;
    ps->add(this);
    Vec3 p = entity().position();
    // The packed entity reference comes back in contact events as bodyData, and deliver uses it to
    // find the body's entity.
    body_ = ps->triggers().createBody(bodyType, p.xy(), angleZ(entity()), Ref<Entity>(entity()).packed());
}

void Rigidbody2D::onEnable() {}
void Rigidbody2D::onDisable() {}

void Rigidbody2D::onDestroy() {
    auto* ps = PhysicsSystem::of(world());
    if (!ps) return;
    // Leaves the system's list first, so run no longer visits a component that is going away.
    ps->remove(this);
    ps->triggers().destroyBody(body_);
    body_ = {};
}

// The value last given to setVelocity, not one read back from the world.
Vec2 Rigidbody2D::velocity() const { return velocity_; }

void Rigidbody2D::setVelocity(Vec2 v) {
    velocity_ = v;
    if (auto* ps = PhysicsSystem::of(world())) ps->triggers().setVelocity(body_, v);
}

void Rigidbody2D::movePosition(Vec2 p) {
    // The entity's present angle goes along as the target, so the move asks for no turn.
    if (auto* ps = PhysicsSystem::of(world())) ps->triggers().moveTo(body_, p, angleZ(entity()));
}

Vec2 Rigidbody2D::position() const {
    if (auto* ps = PhysicsSystem::of(world()))
        if (auto p = ps->triggers().bodyPosition(body_)) return *p;
    // Used when there is no system or no live body to ask.
    return entity().position().xy();
}

void Rigidbody2D::setBodyType(BodyType t) {
    bodyType = t;
    if (auto* ps = PhysicsSystem::of(world())) ps->triggers().setBodyType(body_, t);
}

// --- Collider2D ----------------------------------------------------------------------------

Rigidbody2D* Collider2D::attachedBody() const {
    // The walk starts at the collider's own entity, so a body there wins over one on a parent.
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
    if (rb) {
        body_ = rb->body_;
    } else {
        Vec3 p = entity().position();
        // A collider without a body gets a kinematic one of its own, which detach must destroy; a
        // shared body belongs to its Rigidbody2D.
        ownBody_ = ps->triggers().createBody(BodyType::Kinematic, p.xy(), angleZ(entity()), Ref<Entity>(entity()).packed());
        body_ = ownBody_;
    }
    uint64_t me = Ref<Collider2D>(this).packed();
    // Made with the unscaled size and offset. The refreshShape call below replaces them with
    // scaled values, and it needs id_ to be set already.
    id_ = isCircle() ? ps->triggers().addCircle(body_, circleRadius(), offset, isTrigger, me)
                     : ps->triggers().addBox(body_, boxSize(), offset, 0, isTrigger, me);
    ps->add(this);
    refreshShape();
}

void Collider2D::detach() {
    auto* ps = PhysicsSystem::of(world());
    if (!ps) return;
    ps->remove(this);
    // The collider goes before the body that carries it.
    ps->triggers().destroyCollider(id_);
    if (ownBody_) ps->triggers().destroyBody(ownBody_);
    id_ = {};
    ownBody_ = body_ = {};
}

void Collider2D::refreshShape() {
    auto* ps = PhysicsSystem::of(world());
    if (!ps || !id_) return;
    Entity& me = entity();
    Vec3 s = me.lossyScale();
    const Entity& owner = bodyRef_ ? bodyRef_->entity() : me;
    // On its body's own entity the shape is fixed in the body's frame: only scale moves it.
    // Worked out through world space it would wobble by rounding as the body moves, and the
    // trigger world would see a changed shape every step.
    bool onOwner = &owner == &me;
    // On the owner, offset (1, 0) under scale 2 becomes (2, 0). On a child, the offset point is
    // taken to world space and turned back into the body's frame: a point one unit to the right of
    // a body turned by 90 degrees becomes (0, -1). The owner's scale is not divided out, because
    // bodies have none.
    Vec2 rel = onOwner ? mul(s, Vec3(offset)).xy()
                       : owner.rotation().inverse().rotate(me.transformPoint(Vec3(offset)) - owner.position()).xy();
    if (isCircle()) {
        // A circle cannot stretch, so the larger axis decides: radius 0.5 under scale (2, 3)
        // becomes 1.5. Taking absolute values lets mirrored entities keep a positive size.
        float r = circleRadius() * std::max(std::fabs(s.x), std::fabs(s.y));
        ps->triggers().setCircle(id_, r, rel);
    } else {
        Vec2 sz{boxSize().x * std::fabs(s.x), boxSize().y * std::fabs(s.y)};
        ps->triggers().setBox(id_, sz, rel, onOwner ? 0.0f : angleZ(me) - angleZ(owner));
    }
}

void Collider2D::onEnable() {
    auto* ps = PhysicsSystem::of(world());
    if (!ps) return;
    // The first enable creates the collider, as does one that finds its handle stale. Later ones
    // only switch the existing collider on.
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
    // With no collider to ask, the result is a box of zero size at the entity.
    Vec3 p = entity().position();
    return {p.xy(), p.xy()};
}

void Collider2D::setTrigger(bool on) {
    isTrigger = on;
    // isTrigger is stored in any case, so a collider not attached yet is created with the new
    // value.
    if (auto* ps = PhysicsSystem::of(world()); ps && id_) ps->triggers().setTrigger(id_, on);
}

// --- PhysicsSystem -------------------------------------------------------------------------

PhysicsSystem::PhysicsSystem(World& w) : w_(w) {
    w.setService<PhysicsSystem>(this);
}

PhysicsSystem::~PhysicsSystem() {
    // Clears the service only if it is still this one, so a system registered later is left in
    // place.
    if (w_.service<PhysicsSystem>() == this) w_.setService<PhysicsSystem>(nullptr);
}

void PhysicsSystem::remove(Rigidbody2D* b) { bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), b), bodies_.end()); }
void PhysicsSystem::remove(Collider2D* c) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
}

void PhysicsSystem::run(Stage stage, double dt) {
    if (stage != Stage::FixedStep) return;
    // Contacts held from earlier steps are told before this step's, so a held enter comes ahead of
    // its exit.
    deliverHeld();
    // Entities may have been moved by game code since the last step: bodies follow them.
    for (Rigidbody2D* b : bodies_) {
        if (!b->entity().activeInHierarchy()) continue;
        Vec3 p = b->entity().position();
        world_.setTransform(b->body_, p.xy(), angleZ(b->entity()));
    }
    for (Collider2D* c : colliders_) {
        if (!c->entity().activeInHierarchy()) continue;
        // Only a collider with its own body needs this; the others ride on bodies placed in the
        // loop above. Shapes are refreshed before the step so that it tests the current ones.
        if (c->ownBody_) world_.setTransform(c->ownBody_, c->entity().position().xy(), angleZ(c->entity()));
        c->refreshShape();
    }
    world_.step(float(dt));
    // And entities follow what their bodies did (velocity, move-to-position).
    for (Rigidbody2D* b : bodies_) {
        if (!b->entity().activeInHierarchy()) continue;
        auto p = world_.bodyPosition(b->body_);
        Vec3 e = b->entity().position();
        // Only x and y come back from the world; the entity keeps its z and its rotation. Equal
        // positions are not written again.
        if (p && (p->x != e.x || p->y != e.y)) b->entity().setPosition({p->x, p->y, e.z});
    }
    world_.drainEvents(events_);
    // The events sit in the system's own list by now. A callback that disables or destroys a
    // collider buffers new events in the world, not in the list being walked.
    for (const ContactEvent& ev : events_) deliver(ev);
}

void PhysicsSystem::deliverHeld() {
    if (held_.empty()) return;
    heldNow_.clear();
    heldNow_.swap(held_);  // callbacks may hold more
    for (const Held& h : heldNow_) {
        Component* c = h.to.get();
        Collider2D* other = h.other.get();
        // A contact is dropped if either side is gone or the receiver is being destroyed or
        // inactive.
        if (!c || !other || c->isDestroying() || !c->entity().activeInHierarchy()) continue;
        if (!c->started()) {
            // Still waiting for its start, so it is held for another round; a disabled component
            // loses the contact.
            if (c->enabled()) held_.push_back(h);
        } else if (h.enter) {
            c->onTriggerEnter(*other);
        } else {
            c->onTriggerExit(*other);
        }
    }
}

void PhysicsSystem::deliver(const ContactEvent& ev) {
    Collider2D* a = Ref<Collider2D>::fromPacked(ev.a.colliderData).get();
    Collider2D* b = Ref<Collider2D>::fromPacked(ev.b.colliderData).get();
    // If either collider no longer exists, nobody is told, not even the surviving side.
    if (!a || !b) return;
    bool enter = ev.type == ContactEvent::Type::Enter;
    // Tells every component of one entity. Those that are enabled but not started get the contact
    // later through held_.
    auto tell = [this, enter](Entity* e, Collider2D& other) {
        if (!e || !e->activeInHierarchy()) return;
        // By index: a callback may add components.
        for (size_t i = 0; i < e->components().size(); ++i) {
            Component* c = e->components()[i].get();
            if (c->isDestroying()) continue;
            if (!c->started()) {
                if (c->enabled()) held_.push_back({c, &other, enter});
                continue;
            }
            if (enter) c->onTriggerEnter(other);
            else c->onTriggerExit(other);
        }
    };
    auto side = [&](Collider2D* self, Collider2D* other, uint64_t bodyData) {
        Ref<Collider2D> otherRef = other;
        Entity* ce = &self->entity();
        tell(ce, *other);
        // Looked up only after the first round of callbacks, which may have destroyed the body's
        // entity or the other collider. The test against ce keeps an entity that has both body and
        // collider from being told twice.
        Entity* be = Ref<Entity>::fromPacked(bodyData).get();
        if (be && be != ce && otherRef) tell(be, *other);
    };
    // These references are taken before any callback runs, so the check below notices if side a's
    // callbacks destroyed either collider.
    Ref<Collider2D> bRef = b, aRef = a;
    side(a, b, ev.a.bodyData);
    if (bRef && aRef) side(b, a, ev.b.bodyData);
}

}  // namespace sf
