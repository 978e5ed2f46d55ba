#pragma once
// What the finger-steering components share: which touch steers, and where the finger is on the
// plane an entity moves in.
#include "platform/core/world.h"
#include "platform/input/touch.h"

namespace sf::game {

// The touch that steers: the first one on the screen that no widget has taken.
const Touch* steeringTouch(const World& w);

// The finger on the entity's own plane (the depth the entity moves in).
Vec3 fingerOnPlane(const Touch& t, const Entity& e);
bool touchEnded(TouchPhase p);

}  // namespace sf::game
