#pragma once
// A shot: flies at a fixed speed along its own up direction (or, for a shot whose name contains
// "enemy", along a direction fixed at its first frame) and leaves through the top or bottom of
// the play area. Targets handle the contacts; the shot takes no action of its own.
#include "platform/core/component.h"

namespace sf {

class Rigidbody2D;
class Collider2D;
class PooledObject;

}  // namespace sf

namespace sf::game {

class ProjectileController : public Component {
    SF_COMPONENT(ProjectileController)
public:
    Ref<Rigidbody2D> myRB;
    Ref<PooledObject> apref;
    TemplateRef expEffect;  // spawned where the shot stops being drawn; may be empty
    float projectileSpeed = 10;
    Ref<Entity> player;  // aim point of "enemy" shots
    Vec2 dir;
    Ref<Collider2D> coll;
    static void describe(ClassBuilder<ProjectileController>& c);

    void onStart() override;
    void fixedUpdate() override;
    void onBecameInvisible() override;
};

}  // namespace sf::game
