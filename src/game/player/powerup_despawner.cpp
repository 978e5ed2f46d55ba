// A catcher at the screen edge that takes stray power-ups away.
#include "game/player/powerup_despawner.h"
#include "platform/core/entity.h"
#include "platform/pool/pool.h"

namespace sf::game {

void PowerupDespawner::describe(ClassBuilder<PowerupDespawner>&) {}

void PowerupDespawner::onTriggerEnter(Component& other) {
    Entity& o = other.entity();
    if (o.name.find("powerup") != std::string::npos) ObjectPool::remove(&o);
}

}  // namespace sf::game
