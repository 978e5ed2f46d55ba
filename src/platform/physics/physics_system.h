#pragma once
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/contact_event.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/trigger_world.h"

namespace sf {

// Pushes entity transforms to bodies each fixed step, steps the trigger world, moves entities
// with their bodies, and delivers the buffered contacts after the step.
class PhysicsSystem : public System {
public:
    explicit PhysicsSystem(World& w);
    ~PhysicsSystem() override;
    void run(Stage stage, double dt) override;
    TriggerWorld& triggers() { return world_; }
    static PhysicsSystem* of(World& w) { return w.service<PhysicsSystem>(); }

    void add(Rigidbody2D* b) { bodies_.push_back(b); }
    void remove(Rigidbody2D* b);
    void add(Collider2D* c);
    void remove(Collider2D* c);

private:
    void deliver(const ContactEvent& ev);
    void deliverHeld();
    World& w_;
    TriggerWorld world_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<Collider2D*> unheard_;  // those of colliders_ nobody listened to yet, in its order
    std::vector<ContactEvent> events_;
    // Contacts that reached a component before its first frame, told once it has started.
    struct Held { Ref<Component> to; Ref<Collider2D> other; bool enter; };
    std::vector<Held> held_, heldNow_;
};

}  // namespace sf
