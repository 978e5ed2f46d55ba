#pragma once
// An enemy's gun. The flight components ask it to fire at path waypoints (fireLaser), and it
// adds a small random chance of its own while the enemy is high on the screen. A volley is a
// burst of one or two pooled shots just below the enemy, spaced by fireRate plus 1 to 4 seconds;
// a boss-style gun fires a volley of one to three at once instead.
#include <vector>

#include "platform/core/entity.h"

namespace sf::game {

class enemyFire : public Component {
    SF_COMPONENT(enemyFire)
public:
    static inline Ref<enemyFire> current;  // the most recently created; never cleared

    bool boss = false;
    TemplateRef explosionEffect;      // carried by content, not read
    TemplateRef afterDeathSpawnthis;  // carried by content, not read
    TemplateRef projectile;           // the shot, from the object pool
    TemplateRef specialProjectile;    // when set, bursts and single shots spawn nothing
    float fireRate = 1;
    float nextFire = 0;  // game clock before which fireLaser does nothing
    int currentLevel = 0;
    bool isvisible = false;
    float modifier = 0;  // lowers the height above which the gun fires at random
    float firePercentage = 0;

    static void describe(ClassBuilder<enemyFire>& c);

    void onCreate() override { current = this; }
    void onStart() override;
    void fixedUpdate() override;
    void onBecameVisible() override { isvisible = true; }
    void onBecameInvisible() override { isvisible = false; }
    void onDisable() override { stopAllRoutines(); }

    void fireLaser();
    void singleShot();
    void Fire();
    void fireOnce();

    // The height above which a visible gun fires at random.
    float randomFireLine() const { return kRandomFireHeight - modifier; }
    static constexpr float kRandomFireHeight = 0.85f;

private:
    Routine onHit();
    Routine normalFire();
    void spawnShot();
    double clock() const;
    // The sprite itself: a gun that was off missed the visibility callbacks meanwhile.
    bool onScreen() const;
};

}  // namespace sf::game
