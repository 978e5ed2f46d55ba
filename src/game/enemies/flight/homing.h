#pragma once
// One homing step onto a formation spot: the spherical interpolation of two points seen as
// vectors from the world origin. Their directions turn along the great circle between them and
// their lengths change linearly, so an enemy swings home on an arc rather than a straight line.
#include "platform/math/math.h"

namespace sf::game {

// t is clamped to [0, 1]; 0 gives `from`, 1 gives `to`.
Vec3 slerpPoint(Vec3 from, Vec3 to, float t);

}  // namespace sf::game
