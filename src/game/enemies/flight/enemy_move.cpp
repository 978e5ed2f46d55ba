/*
 * Publishes the newest group controller and, in a bonus round, runs the opening: the hit count is
 * zeroed, then a routine shows the banner for one second.
 */
#include "game/enemies/flight/enemy_move.h"

#include "game/flow/game_manager.h"
#include "platform/core/fields.h"

namespace sf::game {

void enemyMove::describe(ClassBuilder<enemyMove>& c) {
    c.field("bonusRound", &enemyMove::bonusRound)
        .field("bonusHitRecord", &enemyMove::bonusHitRecord)
        .field("waveCount", &enemyMove::waveCount);
    c.routine("bonus_round", &enemyMove::bonus_round);
}

void enemyMove::onCreate() { current = this; }

void enemyMove::onStart() {
    Entity& group = entity();
    holder = group.childCount() ? group.child(group.childCount() - 1) : nullptr;
    if (!bonusRound) return;
    // The record is shared, so hits counted earlier would otherwise carry over into this stage.
    if (bonusHitRecord) bonusHitRecord->_numHits = 0;
    startRoutine(bonus_round(), "bonus_round");
}

Routine enemyMove::bonus_round() {
    GameManager* gm = GameManager::current.get();
    Ref<Entity> banner = gm ? gm->bonus_round : nullptr;
    if (Entity* b = banner.get()) b->setActive(true);
    co_await waitSeconds(1);
    // The banner may be destroyed during the wait, so the reference is resolved again.
    if (Entity* b = banner.get()) b->setActive(false);
}

}  // namespace sf::game
