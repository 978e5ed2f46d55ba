#include "game/enemies/combat/destroy_points.h"

#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace sf::game {

void destroyPoints::describe(ClassBuilder<destroyPoints>& c) { c.field("aliveTime", &destroyPoints::aliveTime); }

void destroyPoints::onEnable() { entity().setParent(nullptr); }

// Asked once: asking again every frame would only queue later times behind the earliest one.
void destroyPoints::update() {
    if (scheduled_) return;
    scheduled_ = true;
    world().destroy(&entity(), aliveTime);
}

}  // namespace sf::game
