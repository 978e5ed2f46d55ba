#pragma once
// Finger-drag steering for entities other than the ship: it keeps the offset between the finger
// and the entity taken when the touch began, so the entity does not jump to the finger.
// (The ship itself flies under the finger; see PlayerController.)
#include <vector>

#include "platform/core/component.h"

namespace sf {
class Rigidbody2D;
}  // namespace sf

namespace sf::game {

// Follows the finger, the finger's x held inside clampPosition and the entity's x inside
// the screen-wide band below.
class dragFingerOffset : public Component {
    SF_COMPONENT(dragFingerOffset)
public:
    float deltaX = 0, deltaY = 0;  // taken when the touch began
    Ref<Rigidbody2D> rb;
    Vec2 screenBounds;  // the view's width and height at the entity's depth
    float objectW = 0, objectH = 0;  // half the sprite's width and height
    std::vector<float> clampPosition{0, 0};  // lowest and highest finger x
    static void describe(ClassBuilder<dragFingerOffset>& c);
    void onStart() override;
    void update() override;
};

}  // namespace sf::game
