#include "platform/physics/components.h"

#include "platform/physics/physics_components.h"
#include "platform/core/registry.h"

namespace sf {

void registerPhysicsComponents(Registry& r) {
    r.add<BoxCollider2D>("BoxCollider2D");
    r.add<CircleCollider2D>("CircleCollider2D");
    r.add<Rigidbody2D>("Rigidbody2D");
}

}  // namespace sf
