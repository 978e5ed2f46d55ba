/*
 * Fires a boss's shots, taken from the object pool, in a pattern chosen by its state. The starting
 * state decides in onStart() whether a volley routine or a repeating ring timer runs, while
 * update() handles the per-frame random shot and the enrage state. Fire() spreads a fan between
 * two angles and, at half health or less, can set the enrage state. update() answers that by
 * starting enrage(), which then changes the same angles and shot count that later fans read.
 */
#include "game/bosses/boss_fire.h"

#include <cmath>

#include "game/bosses/boss_health.h"
#include "game/player/projectile_controller.h"
#include "platform/core/fields.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/pool/pool.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"

namespace sf::game {

namespace {
constexpr float kRadialPeriod = 3;
constexpr float kEnrageWait = 15;
constexpr int kPoolWarm = 40;
// Half a turn in degrees, so pi divided by it converts the ring's angles to radians.
constexpr float kEvenRing = 180;
}  // namespace

void BossFire::describe(ClassBuilder<BossFire>& c) {
    c.field("_mStates", &BossFire::_mStates)
        .field("startAngle", &BossFire::startAngle)
        .field("endAngle", &BossFire::endAngle)
        .field("numProjectiles", &BossFire::numProjectiles)
        .field("chancePercentage", &BossFire::chancePercentage)
        .field("projectileSpeed", &BossFire::projectileSpeed)
        .field("projectile", &BossFire::projectile)
        .field("specialProjectile", &BossFire::specialProjectile)
        .field("muzzles", &BossFire::muzzles)
        .field("fireRate", &BossFire::fireRate);
    c.method("Fire", &BossFire::Fire)
        .method("fireLaser", &BossFire::fireLaser)
        .method("fireLaser_type2", &BossFire::fireLaser_type2)
        .method("fireLaser_type3", &BossFire::fireLaser_type3);
    c.routine("fireLaser_type1", &BossFire::fireLaser_type1)
        .routine("enrage", &BossFire::enrage)
        .routine("flyColor", &BossFire::flyColor)
        .routine("fireChance", &BossFire::fireChance);
}

void BossFire::onStart() {
    _BossHealth = getComponent<bossHealth>();
    radius = 5;
    // Fills the pool ahead of the first volley; a fan of 11 angles from 3 muzzles alone takes 33
    // shots.
    if (ObjectPool* pool = world().service<ObjectPool>(); pool && !projectile.empty())
        pool->preCreate(projectile.name, kPoolWarm);
    // Only the starting state picks a loop here; a later change to fireType3 does not start the
    // ring timer.
    if (_mStates == mState::fireType3) invokeRepeating("fireLaser_type3", 0, kRadialPeriod);
    else if (_mStates == mState::fireType1) startRoutine(fireLaser_type1(), "fireLaser_type1");
}

void BossFire::update() {
    if (_mStates == mState::_enrage) {
        log::info("ENRAGE");
        startRoutine(enrage(), "enrage");
        // The state is set back at once, or the next frame would start the routine again.
        _mStates = mState::fireType1;
    } else if (_mStates == mState::fireType2) {
        fireLaser_type2();
    }
}

// Returns null when there is no pool or no shot is set, so callers check the result before using
// it.
Entity* BossFire::spawnShot(const TemplateRef& shot, Vec3 at) {
    ObjectPool* pool = world().service<ObjectPool>();
    if (!pool || shot.empty()) return nullptr;
    return pool->spawn(shot.name, at);
}

// The loop includes both ends of the fan, so numProjectiles counts the gaps: from 90 to 270 with
// 10, the step is 18 degrees and there are 11 angles. With 0, one shot goes at startAngle.
void BossFire::Fire() {
    const Vec3 at = entity().position();
    for (int i = 0; i <= numProjectiles; ++i) {
        const float step = numProjectiles == 0 ? 0 : (endAngle - startAngle) / float(numProjectiles);
        const float theta = (startAngle + float(i) * step) * kPi / 180;
        const Vec2 velocity{at.x + std::sin(theta), -(at.y + std::cos(theta))};
        auto aim = [&](Entity* s) {
            if (!s) return;
            // A speed of 0 or less leaves the shot's own setting alone.
            if (projectileSpeed > 0)
                if (auto* pc = s->getComponent<ProjectileController>()) pc->projectileSpeed = projectileSpeed;
            if (auto* body = s->getComponent<Rigidbody2D>()) body->setVelocity(velocity);
        };
        if (muzzles.empty()) {
            aim(spawnShot(projectile, at));
        } else {
            // Each angle is fired from each muzzle that still exists, so 11 angles and 2 muzzles
            // make 22 shots.
            for (const Ref<Entity>& m : muzzles)
                if (m) aim(spawnShot(projectile, m->position()));
        }
    }
    const bossHealth* h = _BossHealth.get();
    if (h && h->enemyCurrentHP <= 0.5f * h->enemyMaxHp && _mStates != mState::_enrage) _mStates = mState::_enrage;
    else _mStates = mState::fireType1;
}

Routine BossFire::fireLaser_type1() {
    co_await waitSeconds(rng().intInclusive(2, 5));
    if (canshoot) {
        for (int i = 0;; ++i) {
            // The limit is rolled again on each check. The first volley is certain, a roll of 1
            // stops the second half the time, and a third cannot happen.
            if (i >= rng().intInclusive(1, 2)) break;
            Fire();
            // The pause also gives update() a chance to see an enrage state set by Fire() before
            // the state is overwritten below.
            co_await waitSeconds(0.25);
        }
    }
    if (auto* anim = getComponent<Animator>()) {
        anim->setBool("isShooting", true);
        // The routine repeats by starting a new copy of itself, and does so only when the boss has
        // an Animator.
        startRoutine(fireLaser_type1(), "fireLaser_type1");
        _mStates = mState::fireType3;
    } else {
        _mStates = mState::fireType1;
    }
    co_await waitNextFrame();
}

void BossFire::fireLaser_type3() {
    const float now = float(world().time().time);
    if (!(now > nextFire)) return;
    // The timer calls every 3 seconds, so other rates round up to its beat: with a fireRate of 4,
    // a ring at 3 s blocks the call at 6 s and the next comes at 9 s.
    nextFire = now + (fireRate > 0 ? fireRate : kRadialPeriod);
    spawnProjectiles(0, projectile);
    _mStates = mState::fireType1;
}

void BossFire::spawnProjectiles(int /*count*/, const TemplateRef& shot) {
    const int count = rng().intInclusive(5, 34);
    startPoint = entity().position();
    // Whole-number division drops the remainder: 7 shots are 51 degrees apart, which leaves a last
    // gap of 54.
    const int step = 360 / count;
    // No divisions set would put every shot at an undefined angle: an even ring instead.
    const float divisor = numProjectiles != 0 ? float(numProjectiles) : kEvenRing;
    for (int k = 0; k < count; ++k) {
        // With a divisor of 180, 8 shots stand 45 degrees apart. With a divisor of 10 the same
        // step becomes 810 degrees, a quarter turn past two full ones, so the 8 shots share four
        // directions.
        const float phi = float(90 + k * step) * kPi / divisor;
        const Vec3 p = startPoint + Vec3{std::sin(phi), std::cos(phi), 0} * radius;
        Vec3 d = p - startPoint;
        // The depth counts in the length below: at z 0 the shots move at full projectileSpeed,
        // while at z 5 with radius 5 they keep about 0.71 of it.
        d.z = -startPoint.z;
        const float len = d.length();
        d = len > 0.00001f ? d / len : Vec3{};
        if (Entity* s = spawnShot(shot, startPoint))
            if (auto* body = s->getComponent<Rigidbody2D>())
                body->setVelocity({d.x * projectileSpeed, -(d.y * projectileSpeed)});
    }
}

// update() calls this every frame in fireType2, so the rate follows the frame rate. A
// chancePercentage of 0.5 passes for rolls 1 to 49 of 179, about 27 in 100.
void BossFire::fireLaser_type2() {
    const int c = rng().intInclusive(1, 179);
    chance = float(c);
    if (chancePercentage > float(c) / 100) spawnShot(specialProjectile, entity().position());
}

// Reshapes the fan 15 s after it starts and every 30 s after that, for the boss's life.
Routine BossFire::enrage() {
    for (;;) {
        co_await waitSeconds(kEnrageWait);
        numProjectiles = 10;
        startAngle -= 2.5f;
        // The roll can move the end angle either way, by up to 470 degrees up or 469 down. Fire()
        // works out its step afresh, so the next volley already uses the new fan.
        endAngle -= float(rng().intInclusive(-470, 469));
        if (auto* anim = getComponent<Animator>()) anim->setBool("isShooting", true);
        co_await waitSeconds(kEnrageWait);
    }
}

void BossFire::fireLaser() {
    if (Entity* s = spawnShot(projectile, entity().position())) {
        // A pooled shot may come with its controller switched off, so it is switched on here.
        if (auto* pc = s->getComponent<ProjectileController>(); pc && !pc->enabled()) pc->setEnabled(true);
    }
    startRoutine(flyColor(), "flyColor");
}

Routine BossFire::flyColor() {
    if (auto* r = getComponent<SpriteRenderer>()) r->color = {1, 0, 0, 1};
    co_await waitSeconds(0.5);
    // The renderer is looked up again because it may have gone during the wait. The colour returns
    // to plain white, not to an earlier tint.
    if (auto* r = getComponent<SpriteRenderer>()) r->color = {1, 1, 1, 1};
    co_await waitNextFrame();
}

Routine BossFire::fireChance() {
    const int c = rng().intInclusive(1, 179);
    chance = float(c);
    // Only rolls 1 to 6 of 179 pass, about one call in 30.
    if (float(c) / 100 < 0.0602f) fireLaser();
    co_await waitNextFrame();
}

}  // namespace sf::game
