// A coin drifts toward the ship's column while falling toward a point far below it.
#include "game/audio/sound_manager.h"
#include "game/flow/score_manager.h"
#include "game/player/coin.h"
#include "platform/core/entity.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/pool/pool.h"

namespace sf::game {

namespace {
// Checked before adding: at 998 one more coin counts, at 999 it still sounds and is removed but
// adds nothing.
constexpr int kMostCoins = 999;
}

void coin::describe(ClassBuilder<coin>& c) { c.field("projectileSpeed", &coin::projectileSpeed); }

void coin::onCreate() {
    myRB = getComponent<Rigidbody2D>();
    player = world().find("player");
}

void coin::fixedUpdate() {
    if (!player || !myRB) return;
    Vec3 me = entity().position(), ship = player->position();
    // Not normalised, so speed grows with distance: a ship at (1, -2) and a coin at (0, 3) give
    // (1, -20), a steep fall with a slight drift.
    dir = {ship.x - me.x, ship.y - 15 - me.y};
    myRB->setVelocity(dir * projectileSpeed * float(Time::kFixedStep));
}

void coin::onTriggerEnter(Component& other) {
    // A contact that reaches an already inactive coin pays nothing.
    if (other.entity().tag != "Player" || !entity().activeInHierarchy()) return;
    if (scoreManager* sm = scoreManager::current.get())
        if (sm->coinScoreCount < kMostCoins) sm->coinUpdateScore(1);
    playSound("coin", &entity());
    ObjectPool::remove(&entity());
}

}  // namespace sf::game
