/*
 * Declares the flight's two legs as editable point lists, flown one after the other each time
 * powermeup runs.
 */
#pragma once
// The super power-up's flight along its waypoints towards the ship.
#include <vector>

#include "platform/core/component.h"

namespace sf {

class Rigidbody2D;
class Collider2D;

}  // namespace sf

namespace sf::game {

class SuperPowerup : public Component {
    SF_COMPONENT(SuperPowerup)
public:
    std::vector<Vec3> waypoints{{1.4f, 5.3f, 0}, {2.1f, 4.25f, 0}, {2.0f, 2.8f, 0}, {2.0f, 2.8f, 0},
                                {0.16f, 3.16f, 0}, {0.5f, 4.6f, 0}, {2.13f, 4.35f, 0}};
    // The sweep covers 3.3 + 5.0 = 8.3 units at a constant height, so at speed 9 it takes about
    // 0.92 s.
    std::vector<Vec3> playerPosition{{3.3f, -2.7f, 0}, {-5.0f, -2.7f, 0}};
    Ref<Rigidbody2D> rb;
    Ref<Collider2D> coll;
    static void describe(ClassBuilder<SuperPowerup>& c);
    void onCreate() override;
    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void powermeup();
};

}  // namespace sf::game
