// The ship's contacts: power-up pick-ups and their award, the tractor-beam hold, the shield after
// a respawn, hits, the loss of the second ship, capture, death and respawn.
#include <nlohmann/json.hpp>
#include <string_view>

#include "game/audio/sound_manager.h"
#include "game/flow/game_manager.h"
#include "game/flow/score_manager.h"
#include "game/flow/vibration.h"
#include "game/player/player_controller.h"
#include "game/player/special_points_vfx.h"
#include "game/player/super_powerup.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/engine/tweening.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/pool/pool.h"
#include "platform/render/animator.h"
#include "platform/render/main_camera.h"
#include "platform/render/sprite_renderer.h"

namespace sf::game {

namespace {

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

void addScore(int points) {
    if (scoreManager* sm = scoreManager::current.get()) sm->updateScore(points);
}

void spawnEffect(World& w, const TemplateRef& effect, Vec3 at, Quat rot) {
    ObjectPool* pool = w.service<ObjectPool>();
    if (pool && !effect.empty()) pool->spawn(effect.name, at, rot);
}

void resetSuperTrigger(const Ref<Entity>& second) {
    if (second)
        if (auto* a = second->getComponent<Animator>()) a->resetTrigger("isSuper");
}

}  // namespace

// Order decides the outcome: capture first, then pick-ups, then the cooldown, then hits. Pick-ups
// come before the cooldown test, so a recent hit can't make the ship miss one. A contact that gets
// past that test restarts the cooldown, whatever its tag.
void PlayerController::onTriggerEnter(Component& other) {
    Entity& o = other.entity();
    // Two of the ship's colliders can meet the same thing in one step; once it is gone, it is done.
    if (!o.activeInHierarchy() || o.isDestroying()) return;
    // A copy, because the tests further down still need the tag after the object has been removed.
    const std::string tag = o.tag;

    // Without a shield, the beam holds the ship: no firing or moving until onTriggerExit gives
    // both back. The full cooldown makes the ship ignore other hits at the start of the hold. With
    // the shield up, the contact falls through to the tests below.
    if (contains(o.name, "player_capture") && !shieldUp()) {
        fire = false;
        canMove = false;
        hitCooldownCounter = hitCooldown;
        return;
    }
    // The search is case-sensitive, so "SuperPowerup" doesn't contain "powerup" and needs its own
    // comparison.
    if (tag == "SuperPowerup" || contains(tag, "powerup")) {  // "powerup", "powerup1", "powerup2"...
        if (o.name.rfind("captured_", 0) == 0 && trace::isOpen()) trace::emit({{"ev", "rescue"}});
        doubleShip();
        playSound("powerup", &entity());
        ObjectPool::remove(&o);
        awardPowerup(o);
    }
    if (hitCooldownCounter > 0) return;
    hitCooldownCounter = hitCooldown;

    bool shield = shieldUp();
    // The shield stops a shot here and returns. An invader only gets the sound and goes on to be
    // removed below. Both turn the ship's trigger off, and countDownShield turns it on again when
    // the shield drops.
    if (shield && respawnTimer > 0) {
        if (tag == "enemyProjectile") {
            playSound("shieldhit", &entity());
            if (mytrig) mytrig->setEnabled(false);
            ObjectPool::remove(&o);
            return;
        }
        if (tag == "invaders") {
            playSound("shieldhit", &entity());
            if (mytrig) mytrig->setEnabled(false);
        }
    }
    if (tag != "enemyProjectile" && tag != "invaders" && tag != "rock") return;
    ObjectPool::remove(&o);  // enemies and rocks go even while the shield is up
    if (!shield) {
        if (MainCamera* cam = MainCamera::main()) cam->shakeOnce(5, 2, 0.25f, 0.25f);
        _Kill();
    }
}

void PlayerController::onTriggerExit(Component& other) {
    if (contains(other.entity().name, "player_capture")) {
        fire = true;
        canMove = true;
    }
}

// Awards add up, because the tests are not exclusive. With a second ship or super fire, "powerup2"
// earns 200 + 1000 = 1200 and "SuperPowerup" 200 + 1500 = 1700; without either they earn 1000 and
// 1500. A plain "powerup" earns 1000 and shows no text.
void PlayerController::awardPowerup(Entity& o) {
    const std::string& tag = o.tag;
    bool boosting = tag == "powerup1" || tag == "powerup2" || tag == "SuperPowerup";
    if (boosting) {
        if (!powerupTextPopUp.empty()) {
            Entity* pop = world().instantiate(powerupTextPopUp.name, entity().position(), Quat{});
            if (auto* vfx = pop->getComponent<specialPointsVFX>()) vfx->setText("Powerup");
        }
        boostIcon();
    }
    bool plain = false;
    if (boosting && (secondShipUp() || superFire)) {
        ObjectPool::remove(&o);
        playSound("points", &entity());
        addScore(200);
    } else if (tag == "powerup") {
        ObjectPool::remove(&o);
        playSound("points", &entity());
        addScore(1000);
        plain = true;
    }
    if (!plain && tag == "powerup2") {
        o.setActive(false);
        addScore(1000);
    }
    if (tag == "SuperPowerup") {
        ObjectPool::remove(&o);
        playSound("points", &entity());
        addScore(1500);
        if (anim) anim->setBool("isSuper", true);
        superFire = true;
        powerupTimer = 0;
        // Super fire replaces the second ship, so the two are not kept together after this
        // pick-up.
        dropSecondShip();
    }
}

// The shield drops one call after the timer runs out. From 2.5 with steps of 0.5, five calls bring
// it to 0 and the sixth takes the shield down and restores the trigger. Until that sixth call
// shieldUp still protects the ship from _Kill in onTriggerEnter.
void PlayerController::countDownShield() {
    if (respawnTimer > 0) {
        respawnTimer -= float(world().time().deltaTime);
    } else if (shieldUp()) {
        shields->setActive(false);
        if (mytrig) mytrig->setEnabled(true);
    }
}

void PlayerController::_Kill() {
    // Two contacts close together count as one hit. Otherwise the first would take the second ship
    // and the next would take the ship itself.
    if (killTimer > 0) return;
    respawning = true;
    if (anim) anim->setBool("isSuper", false);  // super gives no protection and ends on any hit
    resetSuperTrigger(player2);

    bool shield = shieldUp();
    if (!shield) {
        if (MainCamera* cam = MainCamera::main())
            tweens().shakePosition(target(cam->entity()), 0.125f, 0.5f, shakeRng(), 50, 90, false, true);
        if (GameManager* g = manager(); g && !g->vibrate) vibrateDevice();
    }
    if (secondShipUp()) {
        // Only the second ship is lost; the ship flies on.
        Vec3 at = player2->position();
        powerupTimer = 0;
        // The position was read before this call, so the explosion appears where the second ship
        // was flying.
        dropSecondShip();
        playSound("shipExplosion", &entity());
        spawnEffect(world(), PlayerDeathPS, at, entity().rotation());
    } else {
        if (mytrig) mytrig->setEnabled(false);
        if (shield) return;
        // Lives are only read here. With at least one left the manager's "respawn" routine takes
        // over; with none this controller runs Death.
        if (GameManager* g = manager(); g && g->lives > 0) {
            playSound("shipExplosion", &entity());
            g->startRoutine("respawn");
        } else {
            startRoutine("Death");
        }
        if (_rend) _rend->setEnabled(false);
        // The explosion has to be spawned before the ship is moved to y = -4, or it would appear
        // there and not at the place of the hit.
        spawnEffect(world(), PlayerDeathPS, entity().position(), entity().rotation());
        dropSecondShip();
        superFire = false;
        entity().setPosition({0, -4, 0});
    }
    // Both outcomes end here, so losing just the second ship also clears the boost icons and
    // applies the skin again. A shielded hit has returned before this and leaves killTimer as it
    // was.
    boostIconsOff();
    applySkin();
    killTimer = 0.05f;
}

// Follows the same two branches as _Kill, but without an explosion or the killTimer guard. A
// capture that costs only the second ship leaves the main one drawn and in place.
void PlayerController::_Capture() {
    resetSuperTrigger(player2);
    bool shield = shieldUp();
    GameManager* g = manager();
    if (!shield && MainCamera::main() && g && !g->vibrate) vibrateDevice();
    if (secondShipUp()) {
        powerupTimer = 0;
        dropSecondShip();
    } else {
        if (mytrig) mytrig->setEnabled(false);
        if (shield) return;
        if (g && g->lives > 0) g->startRoutine("respawn");
        else startRoutine("Death");
        if (_rend) _rend->setEnabled(false);
        dropSecondShip();
        playSound("whirlsuckup", &entity());
        superFire = false;  // the super look stays: the respawned ship keeps the super pattern
        entity().setPosition({0, -4, 0});
    }
    boostIconsOff();
    applySkin();
    // onTriggerEnter turned both off when the beam took hold, so they are given back here without
    // waiting for the trigger exit.
    fire = true;
    canMove = true;
}

// Starts the 2.5 s that countDownShield runs down. A ship that is still drawn just gets a fresh
// shield; one hidden by _Kill or _Capture is also shown again and may move.
void PlayerController::Respawn() {
    if (shields) shields->setActive(true);
    respawning = false;
    respawnTimer = 2.5f;
    if (_rend && !_rend->enabled()) {
        _rend->setEnabled(true);
        canMove = true;
    }
}

// The wait leaves 3.5 s between the game-over sound and the video offer, which is skipped when its
// panel is already open.
Routine PlayerController::Death() {
    playSound("gameover");
    co_await waitSeconds(3.5);
    if (GameManager* g = manager())
        if (!(g->rewardVideo && g->rewardVideo->activeInHierarchy())) g->showVideoReward();
    addScore(0);
    co_await waitSeconds(0.5);
    co_await waitNextFrame();
}

}  // namespace sf::game
