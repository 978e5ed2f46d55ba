// The level-end fly-by, the return from it, and what the ship does as it comes into and goes
// out of view.
#include "game/flow/game_manager.h"
#include "game/player/player_controller.h"
#include "platform/core/entity.h"
#include "platform/engine/tweening.h"
#include "platform/physics/box_collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/main_camera.h"
#include "platform/render/sprite_renderer.h"

namespace sf::game {

namespace {
constexpr Vec3 kCameraRest{0, 1.125f, -10};

bool panelUp(const Ref<Entity>& panel) { return panel && panel->activeInHierarchy(); }
}  // namespace

// Timed so that the steps overlap: 0.65 s of waiting, then a tween of 0.5 + 1 + 0.5 = 2 s beside
// this routine's own 1.925 s wait, so "complete" can start just before the tween's callback starts
// resetPosition. canMove stays false for at least two seconds more.
Routine PlayerController::ship_flyby() {
    canMove = false;
    if (simFlight) simFlight->setActive(true);
    co_await waitSeconds(0.65);

    if (entity().activeInHierarchy()) {
        if (Player && Player->activeInHierarchy()) {
            TweenTarget ship = target(entity());
            // The callback runs about two seconds later, so it holds a Ref and tests it in case
            // the controller has gone by then.
            Ref<PlayerController> self = this;
            tweens().sequence()
                .append(tweens().move(ship, {0, 0, 0}, 0.5f))
                .append(tweens().moveY(ship, 1.5f, 1))
                .append(tweens().moveY(ship, 10, 0.5f))
                .appendCallback([self] {
                    if (self) self->startRoutine("resetPosition");
                });
        }
        co_await waitSeconds(1.925);
        // A level cleared while the continue panel is up completes once the panel closes.
        Ref<GameManager> g = manager();
        co_await waitWhile([g] { return g && panelUp(g->rewardVideo); });
        if (g) g->startRoutine("complete");
    }

    co_await waitSeconds(2);
    if (simFlight && simFlight->activeSelf()) simFlight->setActive(false);
    canMove = true;
    co_await waitNextFrame();
}

// Parks the ship at y = -8, below its place, and holds it there while the missionComplete panel is
// up. Only then does it slide to -2.25. It gives back fire but not canMove, which ship_flyby
// returns at its own end.
Routine PlayerController::resetPosition() {
    co_await waitSeconds(0.2);
    entity().setPosition({0, -8, 0});
    Ref<GameManager> g = manager();
    while (g && panelUp(g->missionComplete)) co_await waitEndOfFrame();
    tweens().moveY(target(entity()), -2.25f, 0.95f);
    if (_rend && !_rend->enabled()) _rend->setEnabled(true);
    fire = true;
    co_await waitNextFrame();
}

void PlayerController::onBecameVisible() {
    if (mytrig) mytrig->setEnabled(true);
    tweens().move(target(entity()), {0, playerFightPosition, 0}, 1);
    // A hit shakes the camera, so both visibility callbacks put it back at its rest position.
    if (MainCamera* cam = MainCamera::main()) cam->entity().setPosition(kCameraRest);
    fire = true;
    canMove = true;
}

void PlayerController::onBecameInvisible() {
    if (MainCamera* cam = MainCamera::main()) cam->entity().setPosition(kCameraRest);
    fire = false;
    canMove = false;
}

}  // namespace sf::game
