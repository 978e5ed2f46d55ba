// The super power-up's flight: a loop through the upper right of the play area, then a sweep
// from right to left at the ship's height, then gone unless the ship caught it.
#include "game/audio/sound_manager.h"
#include "game/player/super_powerup.h"
#include "platform/core/entity.h"
#include "platform/core/fields.h"
#include "platform/core/world.h"
#include "platform/engine/tweening.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"

namespace sf::game {

namespace {

constexpr float kSpeed = 9;
constexpr int kResolution = 3;

PathTween fly(Entity& e, const std::vector<Vec3>& points, PathType type) {
    return tweens()
        .path(target(e), points, kSpeed, type, PathMode::Sidescroller2D, kResolution)
        .setSpeedBased()
        .setLockRotation(Axis::Z)
        .setLookAt(0.025f, {0, 0, 1}, {1, 0, 0})
        .setEase(Ease::InOutSine);
}

}  // namespace

void SuperPowerup::describe(ClassBuilder<SuperPowerup>& c) {
    c.field("waypoints", &SuperPowerup::waypoints).field("playerPosition", &SuperPowerup::playerPosition);
    c.method("powermeup", &SuperPowerup::powermeup);
}

void SuperPowerup::onCreate() { coll = getComponent<Collider2D>(); }
void SuperPowerup::onStart() { rb = getComponent<Rigidbody2D>(); }

void SuperPowerup::onEnable() {
    powermeup();
    if (coll) coll->setTrigger(true);
}

void SuperPowerup::powermeup() {
    playSound("powerup", &entity());
    Ref<SuperPowerup> self = this;
    fly(entity(), waypoints, PathType::CatmullRom).onComplete([self] {
        if (!self) return;
        Ref<Entity> e = self->entity();
        fly(*e, self->playerPosition, PathType::Linear).onComplete([e] {
            if (e) e->world().destroy(e.get());
        });
    });
}

void SuperPowerup::onDisable() {
    // Caught or put away mid-flight: the flight stops for good.
    tweens().killTweensOf(target(entity()));
    world().destroy(this);
}

}  // namespace sf::game
