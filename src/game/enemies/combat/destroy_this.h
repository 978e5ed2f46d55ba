#pragma once
// Removes its entity a while after each enabling (power-ups named "powerUp1" only while out of
// view). Removing returns a pooled entity to its pool and destroys any other.
#include "platform/core/component.h"

namespace sf {

class PooledObject;

}  // namespace sf

namespace sf::game {

class DestroyThis : public Component {
    SF_COMPONENT(DestroyThis)
public:
    Ref<PooledObject> apref;  // fetched at the first frame
    float aliveTime = 0;
    static void describe(ClassBuilder<DestroyThis>& c);

    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onBecameVisible() override;
    void onBecameInvisible() override;
    void Destroy();

private:
    bool isPowerUp1() const;
};

}  // namespace sf::game
