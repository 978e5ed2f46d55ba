/*
 * Flies a pooled shot towards the player and ends it with a burst effect. onStart tunes the speed
 * once from the level, while onEnable picks a new target and heading on each activation.
 * fixedUpdate then moves the shot along that fixed heading, so it does not home in; the target's
 * current position just decides the speed and the moment to burst. Both ways out hand the entity
 * back to the pool, so nothing may use the shot afterwards.
 */
#include "game/enemies/combat/enemy_projectile_controller.h"

#include "game/flow/game_manager.h"
#include "platform/core/fields.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/pool/pool.h"

namespace sf::game {

namespace {
constexpr float kTopOut = 10;
constexpr float kBottomOut = -8;
constexpr float kSlowAbove = 2;  // units above the target where the shot stops dawdling
}  // namespace

void enemyProjectileController::describe(ClassBuilder<enemyProjectileController>& c) {
    c.field("expEffect", &enemyProjectileController::expEffect)
        .field("projectileSpeed", &enemyProjectileController::projectileSpeed)
        .field("closeDistance", &enemyProjectileController::closeDistance);
}

void enemyProjectileController::onStart() {
    apref = getComponent<PooledObject>();
    myRB = getComponent<Rigidbody2D>();
    GameManager* gm = GameManager::current.get();
    const int level = gm ? gm->level : 0;
    const bool arcade = gm && gm->arcade;
    // These change the speed in place, so they must run once per instance or reuse would compound
    // them. A speed of 4 becomes 3.2 at level 3 and 4.25 at level 12; arcade play skips the
    // slowdown.
    if (level < 5 && !arcade) projectileSpeed /= 1.25f;
    else if (level > 10) projectileSpeed += 0.25f;
    multiplier = float(level) * 0.0125f;
}

void enemyProjectileController::onEnable() {
    Entity* ship = world().findWithTag("Player");
    // The ship's first child is the aim point when it has one, otherwise the ship itself.
    Entity* aim = ship ? (ship->child(0) ? ship->child(0) : ship) : nullptr;
    player = aim;
    if (!aim) return;
    div = aim->position();
    const Vec3 at = entity().position();
    if (at.y > kAimAbove) {
        const Vec3 d = div - at;
        dir = d.length() < 0.00001f ? Vec3{} : d.normalized();
    }
    // Catches a shot spawned on top of its target and a low one with no earlier heading; without
    // it they would never move.
    if (dot(dir, dir) < 1e-10f) dir = kStraightDown;
}

void enemyProjectileController::fixedUpdate() {
    Entity& e = entity();
    const Vec3 p = e.position();
    if (p.y > kTopOut || p.y < kBottomOut) {
        ObjectPool::remove(&e);
        return;
    }
    Entity* aim = player.get();
    if (!aim) return;
    const float dt = float(world().time().deltaTime);
    const Vec3 t = aim->position();
    if (distance(p, t) < closeDistance) {
        if (p.y > t.y - kSlowAbove) {
            // The extra speed is rolled every step. With closeDistance at 1.75 the height gap is
            // under 2, so the test above holds and a near shot flies on without bursting.
            e.setPosition(p + dir * ((projectileSpeed + multiplier + rng().range(0.225f, 0.5f)) * dt));
            return;
        }
    } else {
        if (p.y > t.y + kSlowAbove) {
            // At level 12, with speed 4.25 and multiplier 0.15, this is 2.025 units per second
            // against 4.4 for the full-speed step below.
            e.setPosition(p + dir * ((0.5f * projectileSpeed + multiplier - 0.25f) * dt));
            return;
        }
        e.setPosition(p + dir * ((projectileSpeed + multiplier) * dt));
    }
    burst();
}

void enemyProjectileController::burst() {
    Entity& e = entity();
    if (ObjectPool* pool = world().service<ObjectPool>(); pool && !expEffect.empty())
        pool->spawn(expEffect.name, e.position());
    // Removal deactivates the entity, and onDisable then sees it inactive and spawns no second
    // effect.
    ObjectPool::remove(&e);
}

void enemyProjectileController::onDisable() {
    Entity& e = entity();
    if (!e.activeSelf()) return;  // back in the pool: the burst, if any, has been spawned
    if (ObjectPool* pool = world().service<ObjectPool>(); pool && !expEffect.empty())
        pool->spawn(expEffect.name, e.position());
}

}  // namespace sf::game
