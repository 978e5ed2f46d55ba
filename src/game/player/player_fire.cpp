// The ship's shots: cadence, the single, double and super patterns, the smoke-test spray, and
// the power-up state that picks the pattern (second ship, super look, boost icons).
#include "game/audio/sound_manager.h"
#include "game/flow/game_manager.h"
#include "game/player/player_controller.h"
#include "platform/core/entity.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/pool/pool.h"
#include "platform/render/animator.h"

namespace sf::game {

void PlayerController::fireLaser() {
    double now = world().time().time;
    if (!shipVisible() || !fire || now <= nextFire) return;
    nextFire = float(now) + fireRate;
    playSound("player_laser", &entity());

    if (doubleFire) {
        spawnShot({0, 0.15f, 0}, "l1");
        if (Entity* second = player2.get()) {
            spawnShot(second->position() - entity().position() + Vec3{0, 0.15f, 0}, "l2");
            second->setActive(true);
        }
    } else if (anim && anim->getBool("isSuper")) {
        superPattern();
    } else {
        spawnShot({0, 0.45f, 0}, "l1");
    }
    if (autofire && TestingFirebase) smokeTestSpray();
}

void PlayerController::superPattern() {
    spawnShot({-0.35f, 0.25f, 0}, "l1");
    spawnShot({0.35f, 0.25f, 0}, "l3");
    GameManager* g = manager();
    if (g && g->arcade) {
        if (powerupboostcount == 2) {
            spawnShot({0.01f, 0.85f, 0}, "l4");
        } else if (powerupboostcount == 3) {
            spawnShot({0.2f, 0.85f, 0}, "l6", 1);
            spawnShot({-0.2f, 0.85f, 0}, "l5", -1);
        }
    }
    if (g && g->level > 30) spawnShot({0, 0.45f, 0}, "l1");
}

// The automated scene test's fan: lives pinned, six more shots per volley, and now and then a
// jump toward the mirrored side so the whole screen gets swept.
void PlayerController::smokeTestSpray() {
    if (GameManager* g = manager()) g->lives = 999;
    playSound("player_laser", &entity());
    for (int i = -3; i <= 2; ++i) {
        spawnShot({0.25f * float(i), 0, 0}, "l1");
        nextFire = float(world().time().time) + fireRate;
        if (rng().value() > 0.975f) {
            Vec3 p = entity().position();
            float r = rng().range(-1.5f, 1.5f);
            Vec3 to{-(p.x + r), p.y, 0};
            Vec3 d = to - p;
            float len = d.length();
            entity().setPosition(len <= 1 ? to : p + d / len);
        }
    }
}

void PlayerController::spawnShot(Vec3 offset, const char* name, float turnZ) {
    ObjectPool* pool = world().service<ObjectPool>();
    if (!pool || laser.empty()) return;
    Vec3 at = entity().position() + offset;
    at.z = 0;
    Entity* shot = pool->spawn(laser.name, at, Quat::euler({0, 0, turnZ}));
    shot->name = internedText(name);  // a shot is named as it flies, thousands of times a run
}

void PlayerController::doubleShip() {
    if (secondShipUp()) {
        // The second power-up in a row: the super look replaces the second ship.
        if (anim) anim->setBool("isSuper", true);
        superFire = true;
        powerupTimer = 0;
        dropSecondShip();
    } else if (!(anim && anim->getBool("isSuper")) && player2) {
        Vec3 p = entity().position();
        player2->setPosition({p.x + 0.75f, p.y, 0});
        player2->setActive(true);
        if (Player)
            if (auto* own = Player->getComponent<Animator>())
                if (auto* theirs = player2->getComponent<Animator>()) theirs->copyFrom(*own);
        doubleFire = true;
        if (childCollider) childCollider->setEnabled(true);
        powerupTimer = 9999;
    }
    canMove = true;
    fire = true;
}

void PlayerController::dropSecondShip() {
    if (player2) player2->setActive(false);
    if (childCollider) childCollider->setEnabled(false);
    doubleFire = false;
}

void PlayerController::boostIcon() {
    GameManager* g = manager();
    if (!g || !g->arcade || powerupboostcount >= 3) return;
    if (size_t(powerupboostcount) < powerupboost.size())
        if (Entity* icon = powerupboost[size_t(powerupboostcount)].get()) icon->setActive(true);
    ++powerupboostcount;
}

void PlayerController::boostIconsOff() {
    for (auto& icon : powerupboost)
        if (icon) icon->setActive(false);
    powerupboostcount = 0;
}

}  // namespace sf::game
