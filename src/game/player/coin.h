#pragma once
// A coin homing in below the ship.
#include "platform/core/component.h"

namespace sf {

class Rigidbody2D;

}  // namespace sf

namespace sf::game {

class coin : public Component {
    SF_COMPONENT(coin)
public:
    Ref<Rigidbody2D> myRB;
    float projectileSpeed = 1;
    Ref<Entity> player;
    Vec2 dir;
    static void describe(ClassBuilder<coin>& c);
    void onCreate() override;
    void fixedUpdate() override;
    void onTriggerEnter(Component& other) override;
};

}  // namespace sf::game
