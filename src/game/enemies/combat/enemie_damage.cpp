/*
 * Turns contacts with the player's ship or shots into damage and rewards. At start the enemy
 * caches its renderer, material and pool handle and works out its hit points from name, level and
 * game mode. An accepted contact in checkCollisionHit first rolls for a power-up and starts the
 * white flash, and only then takes a hit point or kills. The update method drains the two timers
 * that GivePowerup and fireReward read.
 */
#include "game/enemies/combat/enemie_damage.h"

#include <algorithm>
#include <string>

#include "game/audio/sound_manager.h"
#include "game/enemies/combat/capture_player.h"
#include "game/enemies/flight/move_attack.h"
#include "game/flow/game_manager.h"
#include "game/player/bonus_point_spawn_manager.h"
#include "game/player/player_controller.h"
#include "platform/core/fields.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/engine/tweening.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/pool/pool.h"

namespace sf::game {

namespace {

constexpr float kHpCap = 8;
constexpr int kLowestScore = 50;
constexpr float kRewardBelowY = 1.75f;  // hits on enemies lower than this earn the fire reward
constexpr float kHeatPerHit = 0.01f;
constexpr float kHeatForExtraReward = 0.5f;
constexpr float kPowerupOdds = 0.993f;  // a roll at or above this drops one
constexpr float kPowerupLockout = 3;

bool contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

// One arcade bracket: computed in double precision, then added as a float.
void addBracket(float& hp, double perLevel, int level) { hp += float(perLevel * level + double(hp) + 1.0); }

}  // namespace

void enemieDamage::describe(ClassBuilder<enemieDamage>& c) {
    c.field("bonusPointsHitRecord", &enemieDamage::bonusPointsHitRecord)
        .field("enemyMaxHp", &enemieDamage::enemyMaxHp)
        .field("spawnBonus", &enemieDamage::spawnBonus)
        .field("scorePoint", &enemieDamage::scorePoint)
        .field("bonus", &enemieDamage::bonus)
        .field("explosionEffect", &enemieDamage::explosionEffect)
        .field("death_poison_bullet", &enemieDamage::death_poison_bullet)
        .field("SpriteImages", &enemieDamage::SpriteImages)
        .field("fireRate", &enemieDamage::fireRate)
        .field("nextFireDecrease1", &enemieDamage::nextFireDecrease1)
        .field("nextFireDecrease2", &enemieDamage::nextFireDecrease2)
        .field("AlienShield", &enemieDamage::AlienShield);
    c.routine("onHit", &enemieDamage::onHit);
}

void enemieDamage::onStart() {
    Entity& e = entity();
    playerc = PlayerController::current;
    if (auto* collider = e.getComponent<Collider2D>()) collider->setTrigger(true);
    apref = e.getComponent<PooledObject>();
    rend = e.getComponent<SpriteRenderer>();
    matwhite = Material::WhiteFlash;
    // Stored once, before any flash, so overlapping flashes still restore the normal material and
    // not the white one.
    if (rend) matdef = rend->material;
    setHP();
    player = world().find("player");
    scorePoint = std::max(scorePoint, kLowestScore);
    if (fireRate <= 0) fireRate = 0.25f;
    // An unset first value replaces both, even if the second was set.
    if (nextFireDecrease1 == 0) nextFireDecrease1 = nextFireDecrease2 = 0.015f;
    if (contains(e.name, "e4") && !AlienShield.empty())
        world().instantiate(AlienShield.name, e.position(), Quat{}, &e);
}

// Below level 6 the name sets the points of an ordinary enemy, the first match winning; other
// enemies start from enemyMaxHp. Without a game manager the level counts as 0. The result is
// written back to enemyMaxHp, which GivePowerup tests later.
void enemieDamage::setHP() {
    GameManager* gm = GameManager::current.get();
    const int level = gm ? gm->level : 0;
    const std::string& name = entity().name;
    float hp = enemyMaxHp;
    if (!bonus && level < 6) {
        if (contains(name, "e1")) hp = 3;
        else if (contains(name, "e3")) hp = 2;
        else if (contains(name, "e4") || contains(name, "e2")) hp = 1;
    }
    if (gm && gm->arcade) {
        // Each bracket more than doubles the points: 1 point at level 10 becomes 1 + (1.2 + 1 + 1)
        // = 4.2. At level 11 the first gives 4.32 and the second 11.015, which the cap cuts to 8.
        addBracket(hp, 0.12, level);
        if (level > 10) addBracket(hp, 0.125, level);
        if (level > 20) addBracket(hp, 0.13, level);
        if (level > 30) addBracket(hp, 0.135, level);
    }
    // A bonus enemy has 1 point whatever its name, level or mode.
    hp = bonus ? 1 : std::min(hp, kHpCap);
    enemyMaxHp = hp;
    enemyCurrentHP = hp;
}

void enemieDamage::update() {
    const float dt = float(world().time().deltaTime);
    if (timer > 0) timer -= dt;
    if (hitTimer > 0) hitTimer -= dt;
}

void enemieDamage::onTriggerEnter(Component& other) { checkCollisionHit(other.entity()); }

void enemieDamage::checkCollisionHit(Entity& other) {
    // A kill removes the enemy at the end of the frame; later contacts of that frame must not
    // kill (and score) it again.
    if (entity().isDestroying()) return;
    const float clock = float(world().time().time);
    const float frameTime = float(world().time().deltaTime);
    const bool fromShip = other.tag == "Player";
    const bool fromShot = other.tag == "projectile";
    if (!fromShip && !(fromShot && clock > nextFire)) {
        // A shot that is turned away still goes back to its pool, so it does not fly on through
        // the enemy.
        if (fromShot && ObjectPool::isPooled(&other)) ObjectPool::remove(&other);
        return;
    }
    nextFire = frameTime + fireRate + rng().range(0.1f, 0.2f);
    GivePowerup();
    if (rend) startRoutine(flashWhite(), "flashWhite");
    if (clock > nextFire) {
        nextFire = frameTime + fireRate;
        fireReward(other);
    }
    if (ObjectPool::isPooled(&other)) ObjectPool::remove(&other);
    if (fromShip && contains(entity().name, "e1")) {
        // A capturing enemy takes no damage from the ship it is capturing.
        auto* beam = getComponent<CapturePlayer>();
        if (beam && beam->enabled()) return;
    }
    // The points are tested before they are lowered: an enemy with 1 point is left at 0 by the
    // first counted hit and killed by a later one.
    if (enemyCurrentHP <= 0) {
        kill();
        return;
    }
    if (clock > fireRate) {
        nextFire = frameTime + fireRate;
        enemyCurrentHP -= 1;
        if (entity().getComponent<MoveAttack>())
            if (MoveAttack* latest = MoveAttack::current.get()) latest->_triggered = true;
    }
}

// Lowers the player's nextFire. With super fire and a second ship both active, one reduction takes
// nextFireDecrease2 twice, 0.03 at the default 0.015; with neither, it takes nextFireDecrease1
// once.
void enemieDamage::fireReward(const Entity& other) {
    PlayerController* p = playerc.get();
    if (!p) return;
    const bool low = entity().position().y < kRewardBelowY;
    auto reduce = [&] {
        const bool secondShip = p->player2 && p->player2->activeInHierarchy();
        if (p->superFire) p->nextFire -= nextFireDecrease2;
        if (secondShip) p->nextFire -= nextFireDecrease2;
        if (!p->superFire && !secondShip) p->nextFire -= nextFireDecrease1;
    };
    if (contains(other.name, "l1") && low) reduce();
    hitTimer += kHeatPerHit;
    // Heat grows by 0.01 a hit and drains by 1 a second, so only a dense burst of more than about
    // 50 hits gets past 0.5. This reduction does not depend on the shot's name and can add to the
    // one above.
    if (hitTimer > kHeatForExtraReward && low) reduce();
}

void enemieDamage::GivePowerup() {
    const bool lucky = rng().range(0, 1) >= kPowerupOdds;
    // The roll succeeds about 7 times in 1000. An enemy with 3 points or fewer drops nothing.
    if (lucky && timer <= 0 && enemyMaxHp > 3) {
        playSound("specialPowerup");
        bonusPointSpawnManager* pickups = bonusPointSpawnManager::current.get();
        ObjectPool* pool = world().service<ObjectPool>();
        if (pickups && pool && !pickups->powerups.empty() && !pickups->powerups[0].empty()) {
            Entity* drop = pool->spawn(pickups->powerups[0].name, entity().position(), Quat{});
            if (auto* box = drop->getComponent<BoxCollider2D>()) {
                box->setTrigger(true);
                box->setEnabled(true);
            }
            if (auto* body = drop->getComponent<Rigidbody2D>()) body->setBodyType(BodyType::Dynamic);
            drop->tag = "powerup1";
        }
        tweens().scaleTo(target(entity()), {1, 1, 1}, 0.1f);
    }
    // Restarted by every call, drop or not, so a hit that follows another within 3 s cannot drop
    // anything.
    timer = kPowerupLockout;
}

Routine enemieDamage::flashWhite() {
    if (SpriteRenderer* r = rend.get()) r->material = matwhite;
    co_await waitSeconds(0.05);
    // The renderer is fetched again after each wait, as it may have gone meanwhile.
    if (SpriteRenderer* r = rend.get()) r->material = matdef;
    co_await waitSeconds(0.05);
    if (SpriteRenderer* r = rend.get()) r->material = matdef;
    co_await waitNextFrame();
}

}  // namespace sf::game
