#include "platform/physics/physics_system.h"

#include <algorithm>

#include "platform/core/entity.h"

namespace sf {

PhysicsSystem::PhysicsSystem(World& w) : w_(w) {
    w.setService<PhysicsSystem>(this);
    // As the trigger world's lists: room for a busy stage from the start.
    bodies_.reserve(1024);
    colliders_.reserve(1024);
    unheard_.reserve(1024);
    events_.reserve(1024);
    held_.reserve(64);
    heldNow_.reserve(64);
}

PhysicsSystem::~PhysicsSystem() {
    if (w_.service<PhysicsSystem>() == this) w_.setService<PhysicsSystem>(nullptr);
}

void PhysicsSystem::remove(Rigidbody2D* b) { bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), b), bodies_.end()); }
void PhysicsSystem::add(Collider2D* c) {
    colliders_.push_back(c);
    if (!c->heard_) unheard_.push_back(c);
}

void PhysicsSystem::remove(Collider2D* c) {
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
    // Whatever heard_ says now: a collider attached again may be listed from before.
    unheard_.erase(std::remove(unheard_.begin(), unheard_.end(), c), unheard_.end());
}

void PhysicsSystem::run(Stage stage, double dt) {
    if (stage != Stage::FixedStep) return;
    deliverHeld();
    // A listener added since the last step: before anything moves, so that the contacts it
    // takes up are those that step left.
    size_t kept = 0;
    for (Collider2D* c : unheard_) {
        if (c->entity().activeInHierarchy() && c->listenedTo()) {
            c->heard_ = true;
            world_.setHeard(c->id_, true);
        } else {
            unheard_[kept++] = c;
        }
    }
    unheard_.resize(kept);
    // Entities may have been moved by game code since the last step: bodies follow them.
    for (Rigidbody2D* b : bodies_) {
        b->pushed_ = false;
        if (!b->entity().activeInHierarchy()) continue;
        Vec3 p = b->entity().position();
        b->pushed_ = world_.setTransform(b->body_, p.xy(), b->entity().rotation().eulerZ());
    }
    for (Collider2D* c : colliders_) {
        if (!c->entity().activeInHierarchy()) continue;
        if (c->ownBody_) world_.setTransform(c->ownBody_, c->entity().position().xy(), c->entity().rotation().eulerZ());
        c->refreshShape(*this);
    }
    world_.step(float(dt));
    // And entities follow what their bodies did (velocity, move-to-position). A body the step
    // left alone is where its entity is, unless the entity's transform was refused.
    for (Rigidbody2D* b : bodies_) {
        if (b->pushed_ && !world_.movedByLastStep(b->body_)) continue;
        if (!b->entity().activeInHierarchy()) continue;
        auto p = world_.bodyPosition(b->body_);
        Vec3 e = b->entity().position();
        if (p && (p->x != e.x || p->y != e.y)) b->entity().setPosition({p->x, p->y, e.z});
    }
    world_.drainEvents(events_);
    for (const ContactEvent& ev : events_) deliver(ev);
}

void PhysicsSystem::deliverHeld() {
    if (held_.empty()) return;
    heldNow_.clear();
    heldNow_.swap(held_);  // callbacks may hold more
    for (const Held& h : heldNow_) {
        Component* c = h.to.get();
        Collider2D* other = h.other.get();
        if (!c || !other || c->isDestroying() || !c->entity().activeInHierarchy()) continue;
        if (!c->started()) {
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
    if (!a || !b) return;
    bool enter = ev.type == ContactEvent::Type::Enter;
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
        Entity* be = Ref<Entity>::fromPacked(bodyData).get();
        if (be && be != ce && otherRef) tell(be, *other);
    };
    Ref<Collider2D> bRef = b, aRef = a;
    side(a, b, ev.a.bodyData);
    if (bRef && aRef) side(b, a, ev.b.bodyData);
}

}  // namespace sf
