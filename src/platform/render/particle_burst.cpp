/*
 * Simulates one burst at a time in world space, so flying particles do not follow the entity.
 * burst() replaces the whole list, update() ages and moves it, and live_ counts the particles not
 * yet spent. Once live_ is zero, update() returns at once and RenderSystem leaves the burst out.
 */
#include "platform/render/particle_burst.h"

#include <cmath>

#include "platform/core/entity.h"
#include "platform/core/fields.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/render/render_system.h"

namespace sf {


void ParticleBurst::describe(ClassBuilder<ParticleBurst>& c) {
    c.field("count", &ParticleBurst::count, {0, 1000}).field("speedMin", &ParticleBurst::speedMin)
        .field("speedMax", &ParticleBurst::speedMax).field("lifetime", &ParticleBurst::lifetime)
        .field("sizeStart", &ParticleBurst::sizeStart).field("sizeEnd", &ParticleBurst::sizeEnd)
        .field("colorStart", &ParticleBurst::colorStart).field("colorEnd", &ParticleBurst::colorEnd)
        .field("gravity", &ParticleBurst::gravity).field("drag", &ParticleBurst::drag)
        .field("sprite", &ParticleBurst::sprite).field("additive", &ParticleBurst::additive)
        .field("playOnEnable", &ParticleBurst::playOnEnable).field("repeatEvery", &ParticleBurst::repeatEvery).field("sortingOrder", &ParticleBurst::sortingOrder);
    c.method("burst", &ParticleBurst::burst);
}

void ParticleBurst::onCreate() {
    parts_.reserve(size_t(count > 0 ? count : 0));
    if (auto* rs = RenderSystem::of(world())) rs->add(this);
}

void ParticleBurst::onDestroy() {
    if (auto* rs = RenderSystem::of(world())) rs->remove(this);
}

void ParticleBurst::onEnable() {
    if (playOnEnable) burst();
    if (repeatEvery > 0) invokeRepeating("burst", repeatEvery, repeatEvery);
}

void ParticleBurst::onDisable() { cancelInvoke("burst"); }

void ParticleBurst::burst() {
    parts_.clear();
    Vec3 at = entity().position();
    for (int i = 0; i < count; ++i) {
        float a = rng().range(0, 2 * kPi);
        float s = rng().range(speedMin, speedMax);
        // With the default lifetime of 0.6 a particle lives between 0.45 and 0.75 seconds, so they
        // do not all vanish together.
        parts_.push_back({at, {std::cos(a) * s, std::sin(a) * s, 0}, 0, lifetime * rng().range(0.75f, 1.25f)});
    }
    live_ = count;
}

void ParticleBurst::update() {
    if (!live_) return;
    float dt = float(world().time().deltaTime);
    // Clamped so a long frame cannot reverse the motion: drag 1.5 keeps 0.85 of the speed at dt
    // 0.1, and none, rather than -0.5, at dt 1.
    float keep = std::max(0.0f, 1 - drag * dt);
    live_ = 0;
    for (Particle& p : parts_) {
        // Spent particles stay in the list until the next burst; drawing skips them by the same
        // test.
        if (p.age >= p.life) continue;
        p.age += dt;
        p.vel = p.vel * keep;
        p.vel.y -= gravity * dt;
        p.pos += p.vel * dt;
        live_ += p.age < p.life;
    }
}

}  // namespace sf
