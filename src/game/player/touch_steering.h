#pragma once
// Finger-drag steering for entities other than the ship: both keep the offset between the finger
// and the entity taken when the touch began, so the entity does not jump to the finger.
// (The ship itself flies under the finger; see PlayerController.)
#include <vector>

#include "platform/core/component.h"

namespace sf {

class Rigidbody2D;
struct Touch;

}  // namespace sf

namespace sf::game {

// The touch that steers: the first one on the screen that no widget has taken.
const Touch* steeringTouch(const World& w);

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
