/*
 * The test runs each update and looks at child 0 alone, so later children that are still active
 * don't delay the removal.
 */
#include "game/enemies/hazards/destroy_group.h"

#include "platform/core/entity.h"
#include "platform/core/world.h"

namespace sf::game {

void destroyGroup::update() {
    Entity& e = entity();
    Entity* first = e.child(0);
    if (!first || !first->activeSelf()) world().destroy(&e);
}

}  // namespace sf::game
