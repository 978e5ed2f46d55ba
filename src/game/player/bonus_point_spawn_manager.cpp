// The scene's registry of bonus and pop-up templates that enemies draw from.
#include "game/player/bonus_point_spawn_manager.h"
#include "platform/core/entity.h"
#include "platform/core/fields.h"
#include "platform/core/random.h"
#include "platform/core/world.h"

namespace sf::game {

void bonusPointSpawnManager::describe(ClassBuilder<bonusPointSpawnManager>& c) {
    c.field("bonusPointGo", &bonusPointSpawnManager::bonusPointGo)
        .field("PointsTextPopUp", &bonusPointSpawnManager::PointsTextPopUp)
        .field("powerups", &bonusPointSpawnManager::powerups)
        .field("setSpecial", &bonusPointSpawnManager::setSpecial);
}

void bonusPointSpawnManager::onCreate() { current = this; }

void bonusPointSpawnManager::spawnBonus(Entity& at) {
    if (bonusPointGo.empty()) return;
    // The last entry is never drawn (a single entry is still drawn).
    int i = rng().intExclusive(0, int(bonusPointGo.size()) - 1);
    const TemplateRef& t = bonusPointGo[size_t(i)];
    if (!t.empty()) world().instantiate(t.name, at.position(), Quat{});
}

}  // namespace sf::game
