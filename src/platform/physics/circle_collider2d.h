/*
 * A collider that stores an unscaled radius for Collider2D; the default spans one unit, like the
 * default box.
 */
#pragma once
#include "platform/physics/collider2d.h"

namespace sf {

class CircleCollider2D : public Collider2D {
    SF_COMPONENT(CircleCollider2D)
public:
    float radius = 0.5f;
    static void describe(ClassBuilder<CircleCollider2D>& c);

protected:
    bool isCircle() const override { return true; }
    float circleRadius() const override { return radius; }
};

}  // namespace sf
