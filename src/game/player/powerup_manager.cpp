// A list of power-up templates for scene content; no behaviour.
#include "game/player/powerup_manager.h"
#include "platform/core/entity.h"
#include "platform/core/fields.h"

namespace sf::game {

void PowerupManager::describe(ClassBuilder<PowerupManager>& c) { c.field("Powerups", &PowerupManager::Powerups); }

}  // namespace sf::game
