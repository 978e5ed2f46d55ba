/*
 * Spawns shots in a circle and sends each outwards at spellSpeed. radialShoot picks the pattern by
 * _mStates: normal fires at once from straight up, while the other state goes through _omnir,
 * which adds a fireRate cooldown and a random start and direction. Both set startPoint before
 * calling ring, which reads it as the centre.
 */
#include "game/enemies/combat/enemy_shoot.h"

#include <cmath>

#include "platform/core/fields.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/physics/rigidbody2d.h"

namespace sf::game {

void EnemyShoot::describe(ClassBuilder<EnemyShoot>& c) {
    c.field("_mStates", &EnemyShoot::_mStates)
        .field("spell", &EnemyShoot::spell)
        .field("fireRate", &EnemyShoot::fireRate);
    c.method("radialShoot", &EnemyShoot::radialShoot);
    c.routine("_omnir", &EnemyShoot::_omnir);
}

void EnemyShoot::onStart() {
    spellSpeed = 15;
    radius = 10;
}

void EnemyShoot::radialShoot(int num_bullets) {
    if (_mStates == mState::normal) {
        startPoint = entity().position().xy();
        // For 12 bullets the step is 30 degrees and 11 shots leave at 0 to 300; the test avoids
        // dividing by zero.
        ring(num_bullets, 0, num_bullets > 0 ? 360.0f / float(num_bullets) : 0);
    } else {
        startRoutine(_omnir(num_bullets), "_omnir");
    }
}

void EnemyShoot::ring(int num, float startAngle, float step) {
    if (spell.empty()) return;
    float a = startAngle;
    for (int k = 0; k + 1 < num; ++k, a += step) {
        const float rad = a * kPi / 180;
        // Sine drives x and cosine y, so 0 degrees points up and 90 points right. The radius must
        // not be zero, or the normalising below would divide by zero.
        const Vec2 aim = startPoint + Vec2{std::sin(rad), std::cos(rad)} * radius;
        const Vec2 off = aim - startPoint;
        const Vec2 d = off * (1 / off.length());
        Entity* shot = world().instantiate(spell.name, {startPoint.x, startPoint.y, 0},
                                           Quat::lookRotation({aim.x, aim.y, 0}));
        if (auto* body = shot ? shot->getComponent<Rigidbody2D>() : nullptr) body->setVelocity(d * spellSpeed);
    }
}

Routine EnemyShoot::_omnir(int num_bullets) {
    const double clock = world().time().time;
    if (clock >= nextFire && num_bullets > 0) {
        nextFire = float(clock + fireRate);
        startPoint = entity().position().xy();
        // 270 degrees points left and -270 points right.
        const float start = rng().intInclusive(0, 1) ? 270.0f : -270.0f;
        // The division drops the remainder: 7 bullets give 51 degrees, so six shots span 255.
        const int step = 360 / num_bullets;  // whole degrees
        ring(num_bullets, start, float(rng().intInclusive(0, 1) ? step : -step));
    }
    co_await waitNextFrame();
}

}  // namespace sf::game
