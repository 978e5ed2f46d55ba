#pragma once
// Marches a block of enemies sideways in fixed steps, reversing when one of them reaches a
// margin 55 screen pixels inside either edge, by moving the entity that holds them.
#include "platform/core/entity.h"

namespace sf::game {

class invader_controller : public Component {
    SF_COMPONENT(invader_controller)
public:
    Ref<Entity> enemyHolder;  // the entity moved: this one
    float speed = 0.25f;      // world units per tick; the sign is the direction
    float delay = 8;          // before the first tick
    bool movement = false;    // set: the block stands still
    Vec2 levelBounds;         // x: the left margin (negative); -x the right one
    float timer = 0;          // reversal cool-down

    static void describe(ClassBuilder<invader_controller>& c);

    void onStart() override;
    void fixedUpdate() override;

    void moveMe();  // one tick, repeated every 0.32 s
};

// The march margins: the world point under the screen point 55 pixels in from the right edge at
// the top, at a depth equal to the main camera's z (mirrored through the camera, so x < 0).
Vec2 marchBounds();

}  // namespace sf::game
