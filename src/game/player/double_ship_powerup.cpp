// The double-ship pick-up announces itself and goes back to its pool once off screen.
#include "game/audio/sound_manager.h"
#include "game/player/double_ship_powerup.h"
#include "platform/core/entity.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/pool/pool.h"

namespace sf::game {

void DoubleShipPowerup::describe(ClassBuilder<DoubleShipPowerup>&) {}

void DoubleShipPowerup::onEnable() { playSound("player_double_ship"); }

void DoubleShipPowerup::onBecameInvisible() {
    if (auto* rb = getComponent<Rigidbody2D>()) rb->setBodyType(BodyType::Kinematic);
    if (ObjectPool::isPooled(&entity()))
        if (ObjectPool* pool = world().service<ObjectPool>()) pool->despawn(&entity());
}

}  // namespace sf::game
