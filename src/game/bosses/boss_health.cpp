/*
 * Turns contacts with the player's shots into lost hit points, hit effects, power-up drops and a
 * single payout at death. Contacts enter through onTriggerEnter(), which runs onHit() for counted
 * and absorbed shots alike; the shot that takes the last hit point starts UnlockShip() for a real
 * boss and death() for a lesser enemy. UnlockShip() hands on to death(), so both ways end there,
 * and runonce keeps that sequence from running twice. onStart() has to fill enemyCurrentHP first:
 * at 0 the boss counts as already beaten and no hit would pay out.
 */
#include "game/bosses/boss_health.h"

#include <string>

#include "game/audio/sound_manager.h"
#include "game/bosses/boss_ai.h"
#include "game/flow/game_manager.h"
#include "game/flow/score_manager.h"
#include "game/player/player_controller.h"
#include "platform/core/fields.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/engine/tweening.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/pool/pool.h"
#include "platform/render/main_camera.h"
#include "platform/storage/prefs.h"
#include "platform/ui/slider.h"

namespace sf::game {

namespace {
constexpr float kDefaultGate = 0.015f;
// With draws spread evenly over 0 to 1, about 15 in 100 of the hits that reach this roll spark.
constexpr float kSparkOdds = 0.85f;     // a roll above this sparks
constexpr float kBigHitOdds = 0.97f;    // a roll at or above this shakes and may drop
constexpr float kDropLockout = 3;
constexpr int kDeathBlasts = 3;

bool contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

Vec3 blastOffset() { return {rng().range(-0.3f, 0.5f), rng().range(-0.3f, 0.4f), 0}; }
}  // namespace

void bossHealth::describe(ClassBuilder<bossHealth>& c) {
    c.field("enemyMaxHp", &bossHealth::enemyMaxHp)
        .field("scorePoint", &bossHealth::scorePoint)
        .field("boss", &bossHealth::boss)
        .field("_healthSlider", &bossHealth::_healthSlider)
        .field("explosionEffect", &bossHealth::explosionEffect)
        .field("bossDeathEffect", &bossHealth::bossDeathEffect)
        .field("points", &bossHealth::points)
        .field("DeathSpawn", &bossHealth::DeathSpawn)
        .field("coin", &bossHealth::coin)
        .field("fireRate", &bossHealth::fireRate)
        .field("ship1", &bossHealth::ship1)
        .field("ship2", &bossHealth::ship2)
        .field("ship3", &bossHealth::ship3)
        .field("ship4", &bossHealth::ship4)
        .field("ship5", &bossHealth::ship5)
        .field("ship6", &bossHealth::ship6)
        .field("ship7", &bossHealth::ship7);
    c.method("CheckDifficulty", &bossHealth::CheckDifficulty).method("pointGive", &bossHealth::pointGive);
    c.routine("onHit", &bossHealth::onHit)
        .routine("UnlockShip", &bossHealth::UnlockShip)
        .routine("death", &bossHealth::death)
        .routine("coinReward", &bossHealth::coinReward);
}

void bossHealth::onStart() {
    rend = getComponent<SpriteRenderer>();
    matwhite = Material::WhiteFlash;
    if (rend) matdef = rend->material;
    enemyCurrentHP = enemyMaxHp;
    // An entity with "cache" in its name leaves the slider alone, so it does not put its own
    // maximum and hit points on the bar.
    if (!contains(entity().name, "cache")) {
        if (Slider* bar = _healthSlider.get()) {
            bar->maxValue = enemyMaxHp;
            bar->setValue(enemyCurrentHP);
        }
        CheckDifficulty();
    }
    if (fireRate == 0) fireRate = kDefaultGate;
    inittimer = kGraceTime;
}

void bossHealth::update() {
    // Written only while the sprite is visible, so a boss waiting off screen does not keep
    // overwriting the bar.
    if (Slider* bar = _healthSlider.get(); bar && rend && rend->isVisible()) bar->setValue(enemyCurrentHP);
    const float dt = float(world().time().deltaTime);
    // Both timers stop at or just below 0, which is why the tests elsewhere ask for above 0 or at
    // most 0, not for equality.
    if (inittimer > 0) inittimer -= dt;
    if (timer > 0) timer -= dt;
}

void bossHealth::onTriggerEnter(Component& other) {
    Entity& shot = other.entity();
    if (shot.tag != "projectile") return;
    const float now = float(world().time().time);
    if (!(now > nextFire)) {
        ObjectPool::remove(&shot);
        startRoutine(onHit(), "onHit");
        return;
    }
    nextFire = now + fireRate;
    if (rng().value() > kSparkOdds && !explosionEffect.empty())
        if (ObjectPool* pool = world().service<ObjectPool>()) pool->spawn(explosionEffect.name, shot.position());
    // Hits in the first half second still use up the shot and still run onHit(), so they can shake
    // the camera and drop a power-up; only the hit points are spared.
    if (inittimer > 0) {
        ObjectPool::remove(&shot);
        startRoutine(onHit(), "onHit");
        return;
    }
    // Taken before the subtraction to recognise the killing hit. With 1 hit point left, the first
    // shot sees true and brings it to 0, so it pays out; a second one sees false, goes to -1 and
    // returns early.
    const bool wasAlive = enemyCurrentHP > 0;
    enemyCurrentHP -= float(hitdamage);
    startRoutine(onHit(), "onHit");

    if (PlayerController* p = PlayerController::current.get()) {
        const bool l1 = contains(shot.name, "l1");
        const bool secondShip = p->player2 && p->player2->activeInHierarchy();
        // Landing a hit brings the player's next shot forward by this boss's fireRate. Worked
        // through, the test means: with player2 set, active or not, any shot earns it; without
        // player2, only a shot with "l1" in its name does, super fire or not. The name is read
        // before the shot goes back to the pool.
        if ((l1 && !secondShip && !p->superFire) || p->player2 || (p->superFire && l1)) p->nextFire -= fireRate;
    }
    ObjectPool::remove(&shot);

    // Only the killing hit pays out: shots that land while the boss is already going down would
    // otherwise unlock every skin it offers and drop a power-up each.
    if (!wasAlive || enemyCurrentHP > 0) return;
    // A real boss reaches death() by way of UnlockShip(). Its drop here ignores the lock-out
    // timer, so it comes even right after a drop from onHit().
    if (boss) {
        startRoutine(UnlockShip(), "UnlockShip");
        if (!DeathSpawn.empty()) {
            playSound("specialPowerup");
            tweens().punchScale(target(entity()), {1.025f, 1.025f, 0}, 0.0125f, 10, 1);
            dropPowerup();
        }
    } else {
        startRoutine(death(), "death");
    }
}

// Sets the collider, body type and tag on every drop, so the result does not depend on the state
// in which the pool hands the object over.
void bossHealth::dropPowerup() {
    ObjectPool* pool = world().service<ObjectPool>();
    if (!pool || DeathSpawn.empty()) return;
    Entity* drop = pool->spawn(DeathSpawn.name, entity().position());
    if (auto* box = drop->getComponent<BoxCollider2D>()) {
        box->setEnabled(true);
        box->setTrigger(true);
    }
    if (auto* body = drop->getComponent<Rigidbody2D>()) body->setBodyType(BodyType::Dynamic);
    drop->tag = "powerup1";
}

Routine bossHealth::onHit() {
    if (rng().value() >= kBigHitOdds) {
        if (MainCamera* cam = MainCamera::main()) cam->shakeOnce(6, 3, 0, 0.225f);
        playSound("specialPowerup");
        playSound("rockexplosion");
        // The lock-out covers the drop and its scale punch only; shake and sounds play on every
        // big hit. After a drop, further big hits within 3 s bring no second power-up.
        if (timer <= 0) {
            tweens().punchScale(target(entity()), {1.125f, 1.125f, 0}, 0.5f, 10, 1);
            dropPowerup();
            timer = kDropLockout;
        }
    }
    const float now = float(world().time().time);
    if (!(nextFire < now)) {
        nextFire = fireRate + float(world().time().deltaTime);
        if (SpriteRenderer* r = rend.get()) r->material = matwhite;
        // The renderer is fetched again after each wait, because the boss may be destroyed while
        // this routine sleeps.
        co_await waitSeconds(0.05);
        if (SpriteRenderer* r = rend.get()) r->material = matdef;
        co_await waitSeconds(0.05);
        if (SpriteRenderer* r = rend.get()) r->material = matdef;
    }
    co_await waitNextFrame();
}

// Unlocks at most one skin per kill, the lowest number that is offered and has no key yet. With
// ship2 and ship5 offered and "ship2unlocked" already stored, the loop skips 2, stores "ship5"
// under "ship5unlocked" and stops. With nothing left to unlock, or no Prefs service, death() still
// starts.
Routine bossHealth::UnlockShip() {
    const bool offered[] = {ship1, ship2, ship3, ship4, ship5, ship6, ship7};
    Prefs* prefs = world().service<Prefs>();
    for (int n = 1; n <= 7 && prefs; ++n) {
        const std::string key = "ship" + std::to_string(n) + "unlocked";
        if (!offered[n - 1] || prefs->has(key)) continue;
        prefs->setString(key, "ship" + std::to_string(n));
        // Started on the game manager and not on this component, since death() soon destroys the
        // boss.
        if (GameManager* gm = GameManager::current.get()) gm->startRoutine(gm->ShipUnlocked(), "ShipUnlocked");
        break;
    }
    co_await waitEndOfFrame();
    startRoutine(death(), "death");
    if (prefs) prefs->flush();
}

void bossHealth::pointGive() {
    if (!points.empty()) world().instantiate(points.name, entity().position(), Quat{});
    if (scoreManager* score = scoreManager::current.get()) score->scoreCount += scorePoint;
}

// Scatters an effect by -0.3 to 0.5 in x and -0.3 to 0.4 in y around the boss, so that repeated
// blasts do not sit on one spot. z is forced to 0 to keep them in the plane of play.
void bossHealth::spawnAround(const TemplateRef& t) {
    ObjectPool* pool = world().service<ObjectPool>();
    if (!pool || t.empty()) return;
    Vec3 at = entity().position() + blastOffset();
    at.z = 0;
    pool->spawn(t.name, at, entity().rotation());
}

Routine bossHealth::death() {
    // Points and coins are given below, so a second start must end here or they would be paid
    // twice.
    if (runonce) co_return;
    runonce = true;
    if (BossAI* ai = getComponent<BossAI>()) ai->DisableShooting();
    pointGive();
    startRoutine(coinReward(), "coinReward");
    Entity& e = entity();
    if (boss) {
        tweens()
            .shakePosition(target(e), 0.2f, 0.5f, shakeRng(), 1, 90, false, true)
            .onComplete([this] {
                spawnAround(explosionEffect);
                tweens().killTweensOf(target(entity()));
            });
        // Three blasts 0.15 s apart keep the boss alive for at least 0.45 s. coinReward() runs on
        // this component meanwhile and needs that time, as it spawns one coin per frame.
        for (int i = 0; i < kDeathBlasts; ++i) {
            co_await waitSeconds(0.15);
            if (MainCamera* cam = MainCamera::main()) cam->shakeOnce(9, 2, 0, 0.325f);
            playSound("BossExplode");
            co_await waitEndOfFrame();
            spawnAround(bossDeathEffect);
        }
        if (rend) rend->setEnabled(false);
        // A boss takes its parent with it, so no empty holder stays behind in the world.
        world().destroy(e.parent() ? e.parent() : &e);
    } else {
        spawnAround(explosionEffect);
        if (rend) rend->setEnabled(false);
        world().destroy(&e);
    }
    co_await waitNextFrame();
}

Routine bossHealth::coinReward() {
    GameManager* gm = GameManager::current.get();
    // With 3 lives left this gives 2 to 4 plus 6, so 8 to 10 coins; without a game manager it
    // stays at 2 to 4.
    const int n = rng().intInclusive(2, 4) + 2 * (gm ? gm->lives : 0);
    ObjectPool* pool = world().service<ObjectPool>();
    for (int i = 0; i < n; ++i) {
        if (pool && !coin.empty())
            pool->spawn(coin.name, entity().position() + Vec3{rng().value(), rng().value(), 0});
        co_await waitEndOfFrame();
    }
}

}  // namespace sf::game
