#pragma once
// A body on an entity: moves by velocity or to a position at the next physics step; the
// colliders of its entity and of its children without a body of their own belong to it.
#include "platform/core/component.h"
#include "platform/physics/trigger_world.h"

namespace sf {

class PhysicsSystem;
class Collider2D;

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
    bool pushed_ = false;  // this step's transform reached the body
};

}  // namespace sf
