#pragma once
// A burst of particles for explosions and sparks: thrown out from the entity when it is enabled
// (or on `burst()`), fading and shrinking over their lifetime. Simulated on game time.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/free_lists.h"

namespace sf {

class ParticleBurst : public Component {
    SF_COMPONENT(ParticleBurst)
public:
    int count = 24;
    float speedMin = 1, speedMax = 3;   // world units per second
    float lifetime = 0.6f;              // seconds, each particle ±25 %
    float sizeStart = 0.12f, sizeEnd = 0.02f;
    Color colorStart = Color::rgba8(255, 230, 140), colorEnd = Color::rgba8(255, 60, 20, 0);
    float gravity = 0;                  // units per second², downward
    float drag = 1.5f;                  // fraction of speed lost per second
    SpriteRef sprite;                   // empty: a soft dot
    bool additive = true;
    bool playOnEnable = true;
    float repeatEvery = 0;  // > 0: a new burst every so many seconds while enabled
    int sortingOrder = 5;
    static void describe(ClassBuilder<ParticleBurst>& c);

    void burst();
    bool alive() const { return live_ > 0; }

    void onCreate() override;
    void onEnable() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

    struct Particle {
        Vec3 pos, vel;
        float age = 0, life = 1;
    };
    const SmallList<Particle>& particles() const { return parts_; }

private:
    SmallList<Particle> parts_;  // a spent burst's room serves the next one
    int live_ = 0;
};

}  // namespace sf
