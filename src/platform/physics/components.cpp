/*
 * Adds the three physics component classes to the given registry, each under a string equal to its
 * class name.
 */
#include "platform/physics/components.h"

#include "platform/physics/box_collider2d.h"
#include "platform/physics/circle_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/core/registry.h"

namespace sf {

void registerPhysicsComponents(Registry& r) {
    r.add<BoxCollider2D>("BoxCollider2D");
    r.add<CircleCollider2D>("CircleCollider2D");
    r.add<Rigidbody2D>("Rigidbody2D");
}

}  // namespace sf
