/*
 * Creates up to 225 children when it starts, at local positions (1, 1) to (15, 15), so the
 * parent's own origin lies just outside the grid. An empty template creates nothing, and a copy
 * that fails leaves a gap.
 */
#include "game/enemies/hazards/spawn_enemy_grid.h"

#include "platform/core/entity.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"

namespace sf::game {

namespace {

constexpr int kSide = 15;

}  // namespace

void spawnEnemyGrid::describe(ClassBuilder<spawnEnemyGrid>& c) { c.field("enemy", &spawnEnemyGrid::enemy); }

void spawnEnemyGrid::onStart() {
    if (enemy.empty()) return;
    for (int i = 1; i <= kSide; ++i)
        for (int j = 1; j <= kSide; ++j)
            if (Entity* e = world().instantiate(enemy.name, &entity())) e->setLocalPosition({float(i), float(j), 0});
}

}  // namespace sf::game
