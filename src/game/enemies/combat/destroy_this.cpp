/*
 * Counts down aliveTime and then removes the entity through Destroy. Enabling starts the countdown
 * for ordinary entities and disabling cancels it; for "powerUp1" entities, leaving the view starts
 * it and coming into view cancels it.
 */
#include "game/enemies/combat/destroy_this.h"

#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/pool/pool.h"

namespace sf::game {

void DestroyThis::describe(ClassBuilder<DestroyThis>& c) {
    c.field("apref", &DestroyThis::apref).field("aliveTime", &DestroyThis::aliveTime);
    c.method("Destroy", &DestroyThis::Destroy);
}

bool DestroyThis::isPowerUp1() const { return entity().name.find("powerUp1") != std::string::npos; }

void DestroyThis::onStart() {
    apref = getComponent<PooledObject>();
    invoke("Destroy", aliveTime);
}

void DestroyThis::onEnable() {
    if (!isPowerUp1()) invoke("Destroy", aliveTime);
}

void DestroyThis::Destroy() {
    // The pool reference is set in onStart; while it is empty, the entity is destroyed instead.
    if (apref) apref->returnToPool();
    else world().destroy(&entity());
}

// A "powerUp1" power-up is only on the clock while out of view.
void DestroyThis::onBecameInvisible() {
    if (isPowerUp1()) invoke("Destroy", aliveTime);
}

void DestroyThis::onBecameVisible() {
    if (isPowerUp1()) cancelInvoke();
}

void DestroyThis::onDisable() {
    if (isPowerUp1()) setEnabled(false);
    cancelInvoke();
}

}  // namespace sf::game
