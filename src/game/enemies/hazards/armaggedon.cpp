/*
 * Goes through the game manager's list once and destroys each entity that can still be reached;
 * with no current manager it does nothing.
 */
#include "game/enemies/hazards/armaggedon.h"

#include "game/flow/game_manager.h"
#include "platform/core/entity.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace sf::game {

void Armaggedon::describe(ClassBuilder<Armaggedon>& c) { c.method("invader_death", &Armaggedon::invader_death); }

void Armaggedon::onEnable() { entity().setActive(false); }

void Armaggedon::invader_death() {
    GameManager* gm = GameManager::current.get();
    if (!gm) return;
    // The list holds references, not owners' pointers, so an entry whose entity is gone gives null
    // and is skipped.
    for (const Ref<Entity>& e : gm->invaders)
        if (Entity* enemy = e.get()) world().destroy(enemy);
}

}  // namespace sf::game
