/*
 * Turns requests to fire into short bursts of pooled shots. fireLaser is the timed entry: it
 * checks nextFire, starts onHit, which waits until the enemy is visible and then starts
 * normalFire, and sets the next allowed time. Fire starts normalFire directly and singleShot
 * spawns at once, so neither looks at nextFire. A burst ends by disabling the component, and
 * onDisable then stops its routines, so the gun has to be enabled again before it can fire at
 * random.
 */
#include "game/enemies/combat/enemy_fire.h"

#include "game/flow/game_manager.h"
#include "platform/core/fields.h"
#include "platform/storage/prefs.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/pool/pool.h"
#include "platform/render/sprite_renderer.h"

namespace sf::game {

namespace {
constexpr float kDefaultFirePercentage = 0.989f;
// About one step in 500 for a gun that meets the other conditions.
constexpr float kRandomFireChance = 0.002f;  // per fixed step
constexpr int kLotsOfLives = 10;             // the modifier acts only above this
}  // namespace

void enemyFire::describe(ClassBuilder<enemyFire>& c) {
    c.field("boss", &enemyFire::boss)
        .field("explosionEffect", &enemyFire::explosionEffect)
        .field("afterDeathSpawnthis", &enemyFire::afterDeathSpawnthis)
        .field("projectile", &enemyFire::projectile)
        .field("specialProjectile", &enemyFire::specialProjectile)
        .field("fireRate", &enemyFire::fireRate)
        .field("modifier", &enemyFire::modifier);
    c.method("fireLaser", &enemyFire::fireLaser)
        .method("singleShot", &enemyFire::singleShot)
        .method("Fire", &enemyFire::Fire)
        .method("fireOnce", &enemyFire::fireOnce);
    // The registered name has to match the string normalFire uses to start itself again.
    c.routine("onHit", &enemyFire::onHit).routine("normalFire", &enemyFire::normalFire);
}

double enemyFire::clock() const { return world().time().time; }

bool enemyFire::onScreen() const {
    auto* sprite = getComponent<SpriteRenderer>();
    return sprite ? sprite->isVisible() : isvisible;
}

void enemyFire::onStart() {
    if (firePercentage <= 0) firePercentage = kDefaultFirePercentage;
    const Prefs* prefs = world().service<Prefs>();
    int level = prefs ? prefs->getInt("level", 0) : 0;
    if (level == 0) level = 1;
    currentLevel = level;
    GameManager* gm = GameManager::current.get();
    if (gm && !gm->arcade) {
        if (level < 30) modifier = float(level) * 0.01f;
        // The tests run in rising order and a later one overwrites an earlier: level 45 gets 0.9
        // here, then 1.35 below, which puts the random-fire line at 0.85 - 1.35 = -0.5. Level 20
        // gets 0.2 and a line at 0.65.
        if (level > 30) modifier = float(level) * 0.02f;
        if (level > 40) modifier = float(level) * 0.03f;
    }
    // Has to follow the level tiers, since it cancels their result; with 10 lives or fewer the
    // line stays at 0.85.
    if (gm && gm->lives <= kLotsOfLives) modifier = 0;
}

void enemyFire::fixedUpdate() {
    // The random roll comes last, so it is made just for guns that are high enough, visible and
    // not boss-style. fireLaser can still refuse because of nextFire.
    if (entity().position().y > randomFireLine() && !boss && onScreen() && rng().value() > 1 - kRandomFireChance)
        fireLaser();
}

void enemyFire::fireLaser() {
    if (!(clock() > nextFire)) return;
    // Boss-style guns start this burst too, in addition to the immediate shots below.
    startRoutine(onHit(), "onHit");
    if (boss) {
        int fired = 0;
        int r = rng().intInclusive(0, 2);
        nextFire = float(clock() + fireRate);
        // The limit is rolled again after each shot. The first always fires, a second follows on a
        // roll of 1 or 2, a third on a 2, and a fourth is impossible: three shots come up 2/3 *
        // 1/3 = 2/9 of the time.
        while (fired <= r) {
            spawnShot();
            ++fired;
            r = rng().intInclusive(0, 2);
            nextFire = float(clock() + fireRate);
        }
        return;
    }
    // With fireRate 1 the gap is 2 to 5 seconds, counted from the request and not from when the
    // burst appears.
    nextFire = float(clock() + fireRate + rng().intInclusive(1, 4));
}

Routine enemyFire::onHit() {
    while (!onScreen()) co_await waitNextFrame();
    startRoutine(normalFire(), "normalFire");
    co_await waitNextFrame();
}

Routine enemyFire::normalFire() {
    while (!onScreen()) co_await waitNextFrame();
    co_await waitEndOfFrame();
    for (int i = 0;; ++i) {
        const int c = rng().intInclusive(0, 1);
        co_await waitEndOfFrame();
        // c is rolled anew on each pass: i = 0 always fires, i = 1 fires when c is 1, and i = 2
        // always ends the loop, giving one or two shots. The waits put them on different frames.
        if (i > c) break;
        const float dx = rng().range(-0.45f, 0.15f);
        if (specialProjectile.empty()) {
            const Vec3 at = entity().position();
            if (ObjectPool* pool = world().service<ObjectPool>(); pool && !projectile.empty())
                pool->spawn(projectile.name, {at.x + dx, at.y - 0.01f, at.z});
        }
        co_await waitEndOfFrame();
    }
    if (rng().value() < 0.1f) startRoutine("normalFire");
    // Switching the gun off stops its routines, the one started above included, unless it was
    // already off.
    setEnabled(false);
    co_await waitNextFrame();
}

// Spawns at the enemy's own position, without the sideways scatter of the bursts.
void enemyFire::spawnShot() {
    ObjectPool* pool = world().service<ObjectPool>();
    if (pool && !projectile.empty()) pool->spawn(projectile.name, entity().position());
}

// Off screen it returns before the switch-off, so the gun stays enabled for a later call.
void enemyFire::singleShot() {
    if (!onScreen()) return;
    const float dx = rng().range(-0.45f, 0.15f);
    if (specialProjectile.empty()) {
        const Vec3 at = entity().position();
        if (ObjectPool* pool = world().service<ObjectPool>(); pool && !projectile.empty())
            pool->spawn(projectile.name, {at.x + dx, at.y - 0.01f, at.z});
    }
    setEnabled(false);
}

void enemyFire::Fire() { startRoutine(normalFire(), "normalFire"); }

void enemyFire::fireOnce() {
    if (!specialProjectile.empty()) spawnShot();
}

}  // namespace sf::game
