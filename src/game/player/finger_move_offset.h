#pragma once
// Finger-drag steering for entities other than the ship: it keeps the offset between the finger
// and the entity taken when the touch began, so the entity does not jump to the finger.
// (The ship itself flies under the finger; see PlayerController.)
#include "platform/core/component.h"

namespace sf {
class Rigidbody2D;
}  // namespace sf

namespace sf::game {

// Follows the finger along x.
class FingerMoveOffset : public Component {
    SF_COMPONENT(FingerMoveOffset)
public:
    float DeltaX = 0;  // finger-to-entity x offset at the start of the touch
    float DeltaY = 0;
    Ref<Rigidbody2D> rb;
    static void describe(ClassBuilder<FingerMoveOffset>& c);
    void onStart() override;
    void update() override;
};

}  // namespace sf::game
