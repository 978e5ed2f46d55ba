/*
 * Shots reach the rock through onTriggerEnter, which removes the shot and passes the hit to
 * descreaseHP. That takes one point or, when none are left, spawns the explosion and drops and
 * removes the rock. onStart must run first, since it settles the hit points and saves the material
 * that flash puts back after each player shot.
 */
#include "game/enemies/hazards/enemy_hp.h"

#include "game/audio/sound_manager.h"
#include "game/enemies/combat/destroy_this.h"
#include "game/player/player_controller.h"
#include "platform/core/fields.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/pool/pool.h"

namespace sf::game {

namespace {

constexpr int kBaseHp = 10;
constexpr float kDropOdds = 0.9f;  // a roll above this leaves dropTemplate
constexpr float kFireReward = 0.1f;
constexpr double kFlashSeconds = 0.015;

bool contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

void remove(Entity& e) {
    if (ObjectPool::isPooled(&e)) ObjectPool::remove(&e);
    else e.world().destroy(&e);
}

}  // namespace

void EnemyHP::describe(ClassBuilder<EnemyHP>& c) {
    c.field("hp", &EnemyHP::hp)
        .field("dropTemplate", &EnemyHP::dropTemplate)
        .field("explosion", &EnemyHP::explosion)
        .field("RandomDebris", &EnemyHP::RandomDebris)
        .field("RandomDebrisPCT", &EnemyHP::RandomDebrisPCT);
}

void EnemyHP::onStart() {
    // The upper bound is exclusive, so the roll adds 3 to 8. A value set beforehand is kept if it
    // is above zero.
    if (hp <= 0) hp = kBaseHp + rng().intExclusive(3, 9);
    Entity& e = entity();
    if (contains(e.name, "Asteroid")) {
        // One amount is added to both axes: a scale of 1 by 2 with a roll of 0.5 becomes 1.5 by
        // 2.5, so the difference stays but the proportions change.
        const float s = rng().range(0.5f, 1.5f);
        const Vec3 scale = e.localScale();
        e.setLocalScale({scale.x + s, scale.y + s, 0});
    }
    rend = e.getComponent<SpriteRenderer>();
    matwhite = Material::WhiteFlash;
    // Read once here and not in flash(), so a hit during a flash can't save the white material as
    // the normal one.
    if (rend) matdef = rend->material;
}

void EnemyHP::onTriggerEnter(Component& other) {
    Entity& e = other.entity();
    // Either side may already be marked for destruction when the contact arrives; without this a
    // spent shot could hit again or a broken rock could drop twice.
    if (e.isDestroying() || entity().isDestroying()) return;
    if (e.tag == "enemyProjectile") {
        playSound("rockhit");
        remove(e);
        descreaseHP();
    } else if (e.tag == "projectile") {
        startRoutine(flash(), "flash");
        playSound("rockhit");
        if (PlayerController* p = PlayerController::current.get()) {
            const bool secondShip = p->player2 && p->player2->activeInHierarchy();
            // A hit lowers the player's nextFire by 0.1, but not during super fire or while the
            // second ship is active.
            if (!p->superFire && !secondShip) p->nextFire -= kFireReward;
        }
        remove(e);
        descreaseHP();
    }
}

void EnemyHP::descreaseHP() {
    // The hit that brings hp to 0 doesn't break the rock; the next one does. With 13 points it
    // breaks on the 14th hit.
    if (hp > 0) {
        --hp;
        return;
    }
    Entity& e = entity();
    playSound("explosion");
    ObjectPool* pool = world().service<ObjectPool>();
    if (pool && !explosion.empty()) pool->spawn(explosion.name, e.position(), Quat{});
    // The two rolls are separate, so a rock can leave both drops, one or none. A higher threshold
    // means a rarer drop: 0.9 lets about one roll in ten through.
    if (rng().range(0, 1) > kDropOdds && !dropTemplate.empty()) spawnPickup(dropTemplate.name, false);
    if (rng().range(0, 1) > RandomDebrisPCT && !RandomDebris.empty()) spawnPickup(RandomDebris.name, true);
    playSound("rockexplosion");
    remove(e);
}

void EnemyHP::spawnPickup(const std::string& templatePath, bool onlyIfPowerup) {
    ObjectPool* pool = world().service<ObjectPool>();
    Entity* drop = pool ? pool->spawn(templatePath, entity().position(), Quat{}) : nullptr;
    // The copy is already in the world at this point. Debris without "powerup" in its name stays
    // just as it was spawned, while a pick-up goes on to get its trigger, moving body and tag.
    if (!drop || (onlyIfPowerup && !contains(drop->name, "powerup"))) return;
    if (auto* box = drop->getComponent<BoxCollider2D>()) {
        box->setTrigger(true);
        box->setEnabled(true);
    }
    if (auto* body = drop->getComponent<Rigidbody2D>()) body->setBodyType(BodyType::Dynamic);
    drop->tag = "powerup1";
}

void EnemyHP::onBecameInvisible() {
    // A rock that is out of view in the upper half may still be on its way in, so only one at a
    // negative y is handed to DestroyThis.
    if (entity().position().y >= 0) return;
    if (auto* d = getComponent<DestroyThis>()) d->setEnabled(true);
}

Routine EnemyHP::flash() {
    if (SpriteRenderer* r = rend.get()) r->material = matwhite;
    co_await waitSeconds(kFlashSeconds);
    // The reference is fetched again because the renderer may have gone during the wait.
    if (SpriteRenderer* r = rend.get()) r->material = matdef;
    co_await waitNextFrame();
}

}  // namespace sf::game
