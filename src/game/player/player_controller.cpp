// The ship's set-up, its per-frame timers and fire input, and its steering.
#include "game/player/player_controller.h"

#include <algorithm>
#include <fmt/format.h>

#include "game/flow/game_manager.h"
#include "game/flow/pref_keys.h"
#include "game/player/touch_steering.h"
#include "platform/core/fields.h"
#include "platform/storage/prefs.h"
#include "platform/core/entity.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/animator.h"
#include "platform/render/main_camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/joystick.h"

namespace sf::game {

void PlayerController::describe(ClassBuilder<PlayerController>& c) {
    c.field("fireRate", &PlayerController::fireRate)
        .field("_joystick_script", &PlayerController::_joystick_script)
        .field("joystick", &PlayerController::joystick)
        .field("Player", &PlayerController::Player)
        .field("player2", &PlayerController::player2)
        .field("fire", &PlayerController::fire)
        .field("laser", &PlayerController::laser)
        .field("laserSwap", &PlayerController::laserSwap)
        .field("moveSpeed", &PlayerController::moveSpeed)
        .field("powerupboost", &PlayerController::powerupboost)
        .field("TestingFirebase", &PlayerController::TestingFirebase)
        .field("shields", &PlayerController::shields)
        .field("PlayerDeathPS", &PlayerController::PlayerDeathPS)
        .field("simFlight", &PlayerController::simFlight)
        .field("powerupTextPopUp", &PlayerController::powerupTextPopUp)
        .field("hitCooldown", &PlayerController::hitCooldown)
        .field("playerFightPosition", &PlayerController::playerFightPosition);
    c.method("fireLaser", &PlayerController::fireLaser)
        .method("OnPointerDown", &PlayerController::OnPointerDown)
        .method("OnPointerUp", &PlayerController::OnPointerUp)
        .method("swapLaser", &PlayerController::swapLaser)
        .method("doubleShip", &PlayerController::doubleShip)
        .method("laserShoot", &PlayerController::laserShoot)
        .method("boostIcon", &PlayerController::boostIcon)
        .method("applySkin", &PlayerController::applySkin)
        .method("_Kill", &PlayerController::_Kill)
        .method("_Capture", &PlayerController::_Capture)
        .method("Respawn", &PlayerController::Respawn);
    c.routine("Death", &PlayerController::Death)
        .routine("ship_flyby", &PlayerController::ship_flyby)
        .routine("resetPosition", &PlayerController::resetPosition);
}

void PlayerController::onCreate() { current = this; }

void PlayerController::onStart() {
    gm = GameManager::current;
    myRB = getComponent<Rigidbody2D>();
    _rend = getComponent<SpriteRenderer>();
    anim = getComponent<Animator>();
    if (Entity* hitbox = entity().child(0)) childCollider = hitbox->getComponent<BoxCollider2D>();
    mytrig = getComponent<BoxCollider2D>();

    autofire = false;
    if (mytrig) mytrig->setEnabled(true);
    if (shields) shields->setActive(false);
    canMove = true;
    if (gm) gm->entity().setActive(true);
    levelBounds = computeLevelBounds();
    hitCooldownCounter = 0;
    // The second ship's hitbox counts only while the second ship flies.
    if (childCollider && !secondShipUp()) childCollider->setEnabled(false);

    if (Prefs* prefs = world().service<Prefs>()) {
        if (prefs->getInt(prefkey::doubleShip) == 1) doubleShip();
        prefs->setInt(prefkey::doubleShip, 0);
    }
    applySkin();
}

void PlayerController::update() {
    float dt = float(world().time().deltaTime);
    const Input* in = world().service<Input>();

    if (powerupTimer < 0) {
        dropSecondShip();
        rapidFire = false;
    } else {
        powerupTimer -= dt;
    }
    countDownShield();
    if (autofire) fireLaser();
    // (A shot template is never a live entity of the scene, so it never holds this back.)
    bool joystickShown = joystick && joystick->activeInHierarchy();
    if (in && in->axisRaw("Fire1") > 0 && !joystickShown) fireLaser();
    if (in && in->key("space")) fireLaser();

    if (hitCooldownCounter > 0) hitCooldownCounter -= dt;
    if (killTimer > 0) killTimer -= dt;

    steer();
}

void PlayerController::steer() {
    Vec3 p0 = entity().position();
    const Input* in = world().service<Input>();
    float h = in ? in->axis("Horizontal") : 0;
    float L = levelBounds.x;
    float lo = std::min(L, -L), hi = std::max(L, -L);
    float x = p0.x;  // where the ship ends this update

    if (canMove) {
        if (joystick && joystick->activeInHierarchy()) {
            // The keyboard's nudge is undone by the position write below; the stick's velocity
            // is what moves the ship.
            entity().translate({h * float(world().time().deltaTime) * 5, 0, 0});
            float stick = _joystick_script ? _joystick_script->horizontal() : 0;
            if (myRB) myRB->setVelocity({stick * moveSpeed, 0});
        } else if (const Touch* t = steeringTouch(world())) {
            if (myRB) myRB->setVelocity({0, 0});
            const MainCamera* cam = MainCamera::main();
            float a = cam ? cam->screenToWorldPoint({t->position.x, t->position.y, 12}).x : p0.x;
            float w = mytrig ? mytrig->bounds().size().x : 0;
            // With the second ship on the right, leave it room inside the right edge.
            bool follow = secondShipUp() ? (L < a && a < -L - 1.5f * w) : (L < a && a < -L);
            float targetX = follow ? a : p0.x;
            if (shipVisible()) {
                if (myRB) myRB->movePosition({targetX, p0.y});
            } else if (myRB && myRB->position().x < -L && entity().activeInHierarchy()) {
                myRB->movePosition({0, -1.4f});
            }
            if (world().time().time > nextFire) fireLaser();
        } else {
            if (myRB) myRB->setVelocity({0, 0});  // keys place the ship themselves: nothing may glide
            if (shipVisible()) x = keySteer(p0.x, in ? in->axisRaw("Horizontal") : 0, lo, hi);
        }
    }
    // The ship keeps the place it had when the update began (or the keys gave it), inside the
    // bounds; body moves land at the next physics step.
    entity().setPosition({std::clamp(x, lo, hi), p0.y, 0});
}

// Keys and the gamepad move the ship at full speed from the frame of the press and not at all
// from the frame of the release, and keep the whole ship (the second one too) inside the view;
// a ship already past that edge (touch steering allows it) may only come back in.
float PlayerController::keySteer(float x, float h, float lo, float hi) const {
    if (h == 0) return x;
    float left = x, right = x;
    auto extend = [&](const SpriteRenderer* r) {
        WorldBox b = r->bounds();
        if (b.max.x <= b.min.x) return;
        left = std::min(left, b.min.x);
        right = std::max(right, b.max.x);
    };
    if (_rend) extend(_rend.get());
    if (secondShipUp())
        if (auto* r2 = player2->getComponent<SpriteRenderer>()) extend(r2);
    float minX = lo + (x - left), maxX = hi - (right - x);
    float to = x + h * moveSpeed * float(world().time().deltaTime);
    if (h > 0) return std::max(x, std::min(to, maxX));
    return std::min(x, std::max(to, minX));
}

GameManager* PlayerController::manager() const { return gm ? gm.get() : GameManager::current.get(); }

bool PlayerController::shipVisible() const { return _rend && _rend->enabled() && _rend->isVisible(); }
bool PlayerController::shieldUp() const { return shields && shields->activeSelf(); }
bool PlayerController::secondShipUp() const { return player2 && player2->activeInHierarchy(); }

void PlayerController::OnPointerDown() {
    if (_rend && _rend->enabled() && canMove) invokeRepeating("fireLaser", 0, 0.01);
}

void PlayerController::OnPointerUp() { cancelInvoke("fireLaser"); }

void PlayerController::swapLaser(int lcount) {
    if (lcount < 0 || size_t(lcount) >= laserSwap.size()) {
        log::info(fmt::format("swapLaser: no shot template {} (the ship has {})", lcount, laserSwap.size()));
        return;
    }
    laser = laserSwap[size_t(lcount)];
}

void PlayerController::laserShoot() { fire = true; }

void PlayerController::applySkin() {
    if (auto skin = selectedSkin()) wearSkin(*skin);
}

void PlayerController::wearSkin(ShipSkin skin) {
    SkinLook look = skinLook(skin);
    if (look.animatorFlag && anim) anim->setBool(look.animatorFlag, true);
    if (look.laserIndex >= 0) swapLaser(look.laserIndex);
}

}  // namespace sf::game
