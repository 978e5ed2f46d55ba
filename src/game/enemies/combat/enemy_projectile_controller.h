#pragma once
// An enemy shot: each time it leaves the pool it aims at the ship (from high up; low shots keep
// their heading), descends slowly while well above the ship, speeds up close to it and bursts
// two units above or below it; out of the playfield band it goes back to the pool.
#include "platform/core/entity.h"

namespace sf {

class Rigidbody2D;
class PooledObject;

}  // namespace sf

namespace sf::game {

class enemyProjectileController : public Component {
    SF_COMPONENT(enemyProjectileController)
public:
    Ref<Rigidbody2D> myRB;
    Ref<PooledObject> apref;
    TemplateRef expEffect;     // the burst, from the pool
    float projectileSpeed = 4; // units per second, adjusted once per instance
    float multiplier = 0;
    Ref<Entity> player;        // the aim target
    Vec3 dir{};
    Vec3 div{};
    float closeDistance = 1.75f;

    static void describe(ClassBuilder<enemyProjectileController>& c);

    void onStart() override;
    void onEnable() override;
    void fixedUpdate() override;
    void onDisable() override;

    static constexpr float kAimAbove = 1.45f;  // shots spawned lower keep their old heading
    static constexpr Vec3 kStraightDown{0, -0.9f, 0};

private:
    void burst();
};

}  // namespace sf::game
