/*
 * A collider that stores an unscaled box size and supplies it to the shape handling in Collider2D.
 */
#pragma once
#include "platform/physics/collider2d.h"

namespace sf {

class BoxCollider2D : public Collider2D {
    SF_COMPONENT(BoxCollider2D)
public:
    Vec2 size{1, 1};
    static void describe(ClassBuilder<BoxCollider2D>& c);

protected:
    bool isCircle() const override { return false; }
    Vec2 boxSize() const override { return size; }
};

}  // namespace sf
