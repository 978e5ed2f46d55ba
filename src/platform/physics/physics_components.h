#pragma once
// Bodies and trigger colliders on entities. The game only needs trigger contacts: bodies carry
// colliders, move by velocity or by move-to-position at the next physics step, and report
// enter/exit to the components of the collider's entity and of its body's entity.
#include "platform/core/component.h"
#include "platform/core/world.h"
#include "platform/physics/trigger_world.h"

namespace sf {

class PhysicsSystem;

template <>
struct EnumNames<BodyType> {
    static const std::vector<std::pair<const char*, BodyType>>& list() {
        static const std::vector<std::pair<const char*, BodyType>> l{{"dynamic", BodyType::Dynamic},
                                                                     {"kinematic", BodyType::Kinematic}};
        return l;
    }
};

class Rigidbody2D : public Component {
    SF_COMPONENT(Rigidbody2D)
public:
    BodyType bodyType = BodyType::Kinematic;
    static void describe(ClassBuilder<Rigidbody2D>& c);

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    // Lands there at the next physics step.
    void movePosition(Vec2 p);
    Vec2 position() const;
    bool isKinematic() const { return bodyType == BodyType::Kinematic; }
    void setBodyType(BodyType t);

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsSystem;
    friend class Collider2D;
    BodyId body_;
    Vec2 velocity_;
};

class Collider2D : public Component {
public:
    bool isTrigger = true;  // contacts need a trigger on one side; ours nearly all are
    Vec2 offset;

    // The collider's world box (also when disabled); empty when it has no shape yet.
    Aabb2 bounds() const;
    void setTrigger(bool on);
    // The body it belongs to: its own entity's, the nearest ancestor's, or none.
    Rigidbody2D* attachedBody() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    virtual bool isCircle() const = 0;
    virtual Vec2 boxSize() const { return {}; }
    virtual float circleRadius() const { return 0; }

private:
    friend class PhysicsSystem;
    void attach();
    void detach();
    void refreshShape();  // size, offset and angle in the body's space, from the transforms now
    ColliderId id_;
    BodyId body_;
    BodyId ownBody_;  // made for a collider that has no body above it
    Ref<Rigidbody2D> bodyRef_;
};

class BoxCollider2D : public Collider2D {
    SF_COMPONENT(BoxCollider2D)
public:
    Vec2 size{1, 1};
    static void describe(ClassBuilder<BoxCollider2D>& c);

protected:
    bool isCircle() const override { return false; }
    Vec2 boxSize() const override { return size; }
};

class CircleCollider2D : public Collider2D {
    SF_COMPONENT(CircleCollider2D)
public:
    float radius = 0.5f;
    static void describe(ClassBuilder<CircleCollider2D>& c);

protected:
    bool isCircle() const override { return true; }
    float circleRadius() const override { return radius; }
};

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
    void add(Collider2D* c) { colliders_.push_back(c); }
    void remove(Collider2D* c);

private:
    void deliver(const ContactEvent& ev);
    void deliverHeld();
    World& w_;
    TriggerWorld world_;
    std::vector<Rigidbody2D*> bodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<ContactEvent> events_;
    // Contacts that reached a component before its first frame, told once it has started.
    struct Held { Ref<Component> to; Ref<Collider2D> other; bool enter; };
    std::vector<Held> held_, heldNow_;
};

}  // namespace sf
