/*
 * Moves the block on a repeating tick while the fixed step runs down the cool-down that keeps the
 * edge test from reversing it again at once.
 */
#include "game/enemies/flight/invader_controller.h"

#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/input/touch.h"
#include "platform/render/main_camera.h"

namespace sf::game {

namespace {

constexpr float kMarginPx = 55;
constexpr double kTickPeriod = 0.32;
constexpr float kReversalCoolDown = 1;

}  // namespace

Vec2 marchBounds() {
    // Without a camera in the scene the play camera at rest stands in.
    const MainCamera* main = MainCamera::main();
    const Camera view = main ? main->view() : Camera(kLogicalScreen.x, kLogicalScreen.y);
    const Vec3 p = view.screenToWorld({view.screenWidth() - kMarginPx, view.screenHeight(), view.position.z});
    return p.xy();
}

void invader_controller::describe(ClassBuilder<invader_controller>& c) {
    c.field("delay", &invader_controller::delay)
        .field("movement", &invader_controller::movement);
    // onStart hands this same name to invokeRepeating, so the two must agree.
    c.method("moveMe", &invader_controller::moveMe);
}

void invader_controller::onStart() {
    speed = 0.25f;
    enemyHolder = &entity();
    if (!movement) invokeRepeating("moveMe", delay, kTickPeriod);
    levelBounds = marchBounds();
}

void invader_controller::fixedUpdate() {
    if (timer > 0) timer -= float(world().time().deltaTime);
}

void invader_controller::moveMe() {
    for (Entity* child : entity().children()) {
        // A reversal sets the timer, so this also ends the loop: two enemies past the margin
        // cannot flip the direction twice in one tick.
        if (timer > 0) break;
        const float x = child->position().x;
        if (x <= levelBounds.x || x >= -levelBounds.x) {
            speed = -speed;
            timer = kReversalCoolDown;
        }
    }
    Entity* holder = enemyHolder.get();
    // The reversed speed applies in the same tick. With the 1 s cool-down, three further ticks
    // (0.32, 0.64 and 0.96 s) skip the edge test, so the block is 1 unit away before the next one.
    if (holder && holder->childCount() > 0) holder->translate({speed, 0, 0});
}

}  // namespace sf::game
