#pragma once
// Whether two trigger shapes overlap. Circle pairs and circle-box pairs that are clearly apart
// or clearly overlapping are settled with a few multiplies; a pair near touching, and any
// box-box pair, goes to Box2D's exact test, whose verdict is the one that counts.
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

namespace sf {

// Boxes must come from b2PolygonShape::SetAsBox: their axes are read from its normals.
bool shapesOverlap(const b2Shape& a, const b2Transform& xfA, const b2Shape& b,
                   const b2Transform& xfB);

}  // namespace sf
