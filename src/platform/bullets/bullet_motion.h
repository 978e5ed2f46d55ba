#pragma once
// A pattern bullet's flight: straight along its heading, speeding up or slowing down, back to
// its pool when its lifetime ends. The emitter sets it at each launch.
#include "platform/core/component.h"
#include "platform/math/math.h"

namespace sf {

class BulletMotion : public Component {
    SF_COMPONENT(BulletMotion)
public:
    Vec2 direction{0, -1};  // unit
    float speed = 4;
    float acceleration = 0;
    float maxSpeed = 0;  // 0: no cap
    float lifetime = 6;  // 0: until something else removes it

    static void describe(ClassBuilder<BulletMotion>& c);

    void onEnable() override { age_ = 0; }
    void update() override;

    void launch(Vec2 dir, float launchSpeed, float accel, float cap, float life);

private:
    float age_ = 0;
    long long launchFrame_ = -1;  // it stays at the muzzle in the frame it is launched in
};

}  // namespace sf
