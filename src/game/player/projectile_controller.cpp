/*
 * Moves a shot by setting its body's velocity on each fixed step and takes it out of play past the
 * top or bottom limit. onStart looks up the components and, for a shot that starts high with a
 * player set, works out dir. fixedUpdate tests the limits first and then steers, by dir for names
 * containing "enemy" and by the entity's up direction for the rest.
 */
#include "game/player/projectile_controller.h"

#include "platform/core/entity.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/pool/pool.h"
#include "platform/render/sprite_renderer.h"

namespace sf::game {

namespace {
constexpr float kTopExit = 5.75f;
constexpr float kBottomExit = -8;
}  // namespace

void ProjectileController::describe(ClassBuilder<ProjectileController>& c) {
    c.field("expEffect", &ProjectileController::expEffect)
        .field("projectileSpeed", &ProjectileController::projectileSpeed)
        .field("player", &ProjectileController::player);
}

void ProjectileController::onStart() {
    apref = getComponent<PooledObject>();
    myRB = getComponent<Rigidbody2D>();
    coll = getComponent<Collider2D>();
    Vec3 p = entity().position();
    if (p.y > 3.25f && player) {
        Vec3 aim = player->position();
        dir = {-(aim.x + 1500) - p.x, aim.y - p.y};
    }
}

void ProjectileController::fixedUpdate() {
    Entity& e = entity();
    float y = e.position().y;
    // Past the top only once out of view, so its leaving is seen (and marked by its explosion).
    auto* sprite = y > kTopExit ? getComponent<SpriteRenderer>() : nullptr;
    // A shot with no sprite renderer counts as out of view and goes as soon as it passes 5.75.
    if (y > kTopExit && !(sprite && sprite->isVisible())) {
        ObjectPool::remove(&e);
        return;
    }
    if (y < kBottomExit) {
        if (apref) apref->returnToPool();
        else ObjectPool::remove(&e);
        return;
    }
    if (!myRB) return;
    if (e.name.find("enemy") != std::string::npos) {
        // dir is not normalised, so its length scales the speed as well.
        myRB->setVelocity(dir * projectileSpeed * float(Time::kFixedStep));
    } else {
        Vec3 up = e.up();
        // The up direction is a unit vector, so at the default speed of 10 an upright shot gets
        // velocity (0, 10).
        myRB->setVelocity(Vec2{up.x, up.y} * projectileSpeed);
    }
}

void ProjectileController::onBecameInvisible() {
    ObjectPool* pool = world().service<ObjectPool>();
    if (pool && !expEffect.empty()) pool->spawn(expEffect.name, entity().position(), Quat{});
}

}  // namespace sf::game
