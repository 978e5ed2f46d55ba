#pragma once
// A trigger collider: contacts need a trigger on one side and go to the components of the
// collider's entity and of its body's entity.
#include "platform/core/component.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/physics/trigger_world.h"

namespace sf {

class PhysicsSystem;

class Collider2D : public Component {
public:
    bool isTrigger = true;  // contacts need a trigger on one side; ours nearly all are
    Vec2 offset;

    // The collider's world box (also when disabled); empty when it has no shape yet.
    Aabb2 bounds() const;
    void setTrigger(bool on);
    // The body it belongs to: its own entity's, the nearest ancestor's, or none.
    Rigidbody2D* attachedBody() const;
    ColliderId id() const { return id_; }  // in the trigger world; none while detached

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
    void refreshShape(PhysicsSystem& ps);  // size, offset and angle in the body's space, from the transforms now
    // Some component of its entity or of its body's entity has trigger callbacks of its own.
    bool listenedTo() const;
    ColliderId id_;
    BodyId body_;
    BodyId ownBody_;  // made for a collider that has no body above it
    Ref<Rigidbody2D> bodyRef_;
    bool bodyOnOwnEntity_ = true;  // or none: the shape sits in its own entity's frame for good
    bool heard_ = true;  // as last told to the trigger world
    // What the last refresh on its body's own entity read, while the trigger world holds the
    // shape it gave: the same again needs no call.
    struct Sent {
        Vec3 scale;
        Vec2 offset, size;
    };
    std::optional<Sent> sent_;
};

}  // namespace sf
