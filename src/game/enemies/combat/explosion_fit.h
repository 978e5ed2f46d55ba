#pragma once
// Sizes an explosion to what blew up: its particle bursts grow with the size of the enemy's
// sprite, and a kill of a big one gives the camera a small shake. On the explosion template.
#include "platform/core/component.h"
#include "platform/core/free_lists.h"

namespace sf {

class ParticleBurst;

}  // namespace sf

namespace sf::game {

class ExplosionFit : public Component {
    SF_COMPONENT(ExplosionFit)
public:
    float referenceSize = 0.53f;  // world units across that the template's own bursts are made for
    float maxScale = 3;
    float shakeFrom = 1.25f;      // scale at and above which the kill shakes the camera
    float shakeMagnitude = 1.5f;  // for scale shakeFrom; more for bigger ones
    static void describe(ClassBuilder<ExplosionFit>& c);

    void onCreate() override;
    // Refits and replays the bursts for `target`; returns the scale used.
    float fitTo(const Entity& target);

private:
    struct Base {
        Ref<ParticleBurst> burst;
        float speedMin, speedMax, sizeStart, sizeEnd;
        int count;
    };
    SmallList<Base> base_;  // the template's values, since pooled instances are refitted
};

// Spawned explosion `fx` (may be null) fitted to `target`, when it carries an ExplosionFit.
void fitExplosion(Entity* fx, const Entity& target);

}  // namespace sf::game
