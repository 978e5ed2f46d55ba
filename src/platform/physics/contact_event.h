#pragma once
// A trigger contact that began or ended. Events are plain values: they stay valid after the
// colliders they name are destroyed, so the receiver may destroy things while delivering them.
#include <cstdint>

#include "platform/physics/physics_ids.h"

namespace sf {

struct ContactSide {
    ColliderId collider;
    BodyId body;
    uint64_t colliderData = 0;  // user value given when the collider was added
    uint64_t bodyData = 0;      // user value given when its body was created
};

struct ContactEvent {
    enum class Type : uint8_t { Enter, Exit };
    Type type = Type::Enter;
    ContactSide a;  // a.collider < b.collider
    ContactSide b;
};

}  // namespace sf
